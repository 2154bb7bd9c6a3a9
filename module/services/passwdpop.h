#pragma once
// Client verification: what every business window that serves a client calls
// while it validates the typed account. CheckCardAccount completes an account
// found by reading an identity card; CheckCrossBranchBusiness decides whether
// this operator may serve this client at all (clients of the operator's own
// branches pass at once, others go through the counter-service rules and the
// identity dialog TframeQPASS, qpass.h); VerifyClientPassword obtains the
// client's password for the window's function in the password box.
//
// The verification state and its result are kept once for the loaded module
// and shared by all windows: only one modal verification runs at a time. A
// verification made in the identity dialog for one menu, password kind and
// client is reused by the next VerifyClientPassword for the same menu, kind,
// client and fund account, so the client is not asked twice.
#include <cstdint>
#include <string>

class TBusiForm;
class TFund;
class TQd08IDEdit;

// The verification result every window copies after VerifyClientPassword. A
// window goes on unless CheckResult is '1' and NoPasswordRight is not '0'.
struct TQPassResult {
  std::int32_t MenuId = 0;  // the menu the identity dialog verified for
  // Kind verified in the identity dialog for MenuId: '1' fund, '2' trade, '3'
  // query; '0' a check that ended without a verified kind; ' ' after a reset.
  char PasswordKind = '\0';
  // The password text that passed the check, at most 11 bytes.
  std::string PasswordText;
  char CheckResult = '\0';      // '0' verified, '1' not verified, '2' no password needed
  char NoPasswordRight = '\0';  // '0' the operator used the no-password operation right, '1' not
  std::uint8_t Cancelled = 0;   // 1: the operator pressed Cancel in the dialog
};

// The rest of the verification state.
struct TQPassState {
  char RequiredKind = '\0';  // password kind the current verification needs ('0'..'3')
  std::string CheckedClientId;
  std::string CheckedFundAccount;
  bool CrossBranchMode = false;  // the identity dialog (else the password box)
  bool IsInstitution = false;    // organ_flag '1' or '3'
  bool PasswordMenu = false;     // menus 140216, 140217, 140901, 140902
  bool FunctionNeedsPassword = false;
  std::string OrganCode;
  std::string BusinessLicence;
  std::string CounterServiceName;  // item 1400; read while empty
  char CrossBranchByRight = '\0';  // item 1402; read while blank
  char IdCardRequired = '\0';      // item 1403; read while blank
  bool IdentityMatched = false;    // the card read in the dialog is the client's
  std::string UnavailableFunctions;
  std::string PhotoImageNo;  // "80" an individual's photo, "81" otherwise
  bool NewPhoto = false;     // taken in the dialog, still to be registered
  bool PhotoOk = false;      // the photo check passed or is not needed
  // The operator's rights (120038), kept once answered; "-1": not asked yet.
  std::string OperatorRights = "-1";
};

// The module's verification result and state.
TQPassResult& QPassResult();
TQPassState& QPassState();
// Forgets both, as a fresh load of the module starts.
void ResetQPassState();

// True at once unless the edit's input kind is 6 (identity card); then sends
// the card the edit read for the located client (143053), reads the account
// record and gives the edit the client's fund accounts, stopping at the first
// failure (each reports its own).
bool CheckCardAccount(TBusiForm* form, TQd08IDEdit* accountEdit, TFund* fund);

// True when this operator may serve the client in the window's business. The
// windows pass their account edit and TFund (the located account is theirs);
// without them accountText is the fund account and branch the client's branch
// (0: located for it).
bool CheckCrossBranchBusiness(TBusiForm* form, TQd08IDEdit* accountEdit, int functionId, TFund* fund,
                              const std::string& accountText, int branch);

// Verifies the client's password for the function and copies the module's
// result into `result`. text is shown in the caption on menu 142702 only.
void VerifyClientPassword(TBusiForm* form, int functionId, const std::string& clientId,
                          const std::string& fundAccount, int branch, const std::string& text, TQPassResult& result);
