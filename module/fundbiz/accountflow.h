#pragma once
// The account flow of the after-hours business windows: what a window does
// while the operator types a client's account into its account edit. The
// edit's OnValidate locates what was typed (a fund account, a stock account,
// a card, a client id or an identity card) and, for a client id or a card,
// gives the edit the client's fund accounts to choose from; its
// OnSubAccountValidate then accepts the client of the account it settled on:
// the cross-branch rules, the client and its account record, their statuses,
// the function's password, the client part of the window's order and the
// client's stock accounts.
//
// Every window runs the same flow with its own differences (its function ids,
// which checks run, how refusals are shown, what goes into its TEntrust, with
// or without a stock-account list); they are the options below. A window
// creates its service objects itself (in its own order, freed by itself) and
// then one TAccountFlow over them; its two handlers do their own part (clearing
// labels, resetting inputs) and hand the rest to ValidateAccount and
// ValidateSubAccount. The steps are public for a window whose flow interleaves
// its own work with them.
#include <functional>
#include <string>

#include "forms/types.h"
#include "services/passwdpop.h"

class TAcceptedInput;
class TBusiForm;
class TClientInfo;
class TEntrust;
class TFund;
class TQd08ComboBox;
class TQd08IDEdit;
class TStkHolder;
class TSysConfigList;

// How a refusal of the flow is shown: the window's message box (caption,
// flags) or the form library's standard message dialog with one OK button.
struct TFlowMessage {
  std::string Caption = "提示";
  int Flags = 0;
  bool StandardDialog = false;
  TMsgDlgType DialogType = TMsgDlgType::mtInformation;
};

struct TAccountFlowOptions {
  // ---- ValidateAccount
  // An empty (blank) account is accepted at once, nothing located; the current
  // fund account becomes " ". In ValidateSubAccount this comes right after the
  // cross-branch check.
  bool AcceptEmptyAccount = false;
  // The account record (144032) is read for every input kind; otherwise only
  // for a client id.
  bool AccountInfoForEveryKind = false;
  // CheckCardAccount ends the validation (it reads an identity card's accounts).
  bool CheckCard = true;

  // ---- ValidateSubAccount
  int CrossBranchFunction = 0;  // CheckCrossBranchBusiness's function; 0: no check
  int PasswordFunction = 0;     // VerifyClientPassword's function
  // The TEntrust's ExchangeType is taken from the edit before anything else.
  bool TakeEditExchangeType = true;
  // Input kinds ('0'..'6') whose chosen fund account is located again.
  std::string RelocatedKinds = "5";
  // The current fund account is taken before the client is loaded (otherwise
  // once the client and the account record are loaded).
  bool RememberBeforeLoad = false;
  // The two status refusals.
  TFlowMessage StatusMessage;
  std::string ClientStatusText = "该客户客户号状态为  ";
  std::string AccountStatusText = "该客户资产账号状态为  ";
  // The account edit takes the focus once the password was asked.
  bool FocusAfterPassword = false;

  // The client part of the TEntrust, filled once the password passed and
  // emptied when another account is validated or the client refused (when the
  // flow has a TEntrust): BranchNo, FundAccount, LocatedStockAccount, ClientId,
  // ClientName, IdKind, IdNo, and for a typed stock account ExchangeType and
  // QueryMode '5'.
  bool FillEntrust = true;
  bool EntrustOperCode = true;           // OperCode := the operator
  bool EntrustPassword = false;          // Password := the verified password
  bool TrimLocatedAccount = true;        // LocatedStockAccount trimmed
  bool EntrustQueryStockAccount = false; // typed stock account: QueryStockAccount too

  // The stock-account list (when the flow has a stock-account combo).
  std::string HolderStockAccount = " ";  // the stock account the holders are asked for
  TFlowMessage NoHolderMessage;
  // No holder: "该资产账户下不存" + the chosen exchange type's caption +
  // "的证券账户!" instead of "该资产账户下不存证券账户!".
  bool NoHolderNamesMarket = false;

  // Credit accounts (asset property '7') are refused with this text, unless the
  // flow stopped at the cross-branch check, the chosen account's location or a
  // status; empty: credit accounts pass.
  std::string CreditRefusal;
  TFlowMessage CreditMessage;
};

// What the flow works on. The window owns all of it.
struct TAccountFlowParts {
  TBusiForm* Window = nullptr;
  TQd08IDEdit* Edit = nullptr;
  TFund* Fund = nullptr;
  TClientInfo* Client = nullptr;
  TSysConfigList* Config = nullptr;  // the configured stock-account length
  TEntrust* Entrust = nullptr;       // null: no order is filled
  TStkHolder* Holders = nullptr;     // with StockAccounts: the stock accounts are listed
  TQd08ComboBox* StockAccounts = nullptr;
  TQd08ComboBox* ExchangeTypes = nullptr;  // its value's first character: the holders' exchange type
  // The window's inputs (TBusiForm::Inputs) of the account edit and of the
  // stock-account combo: the flow accepts the account when it accepted the
  // client, and the stock account it listed with it.
  TAcceptedInput* Account = nullptr;
  TAcceptedInput* StockAccount = nullptr;
};

// Where the last validation stopped.
enum class TAccountStop {
  None,          // it ran to the end (accepted, unless a step said otherwise)
  EmptyAccount,  // an empty account was accepted as it is
  Location,      // the typed account was not located
  AccountInfo,   // the account record could not be read
  SubAccounts,   // the client's fund accounts could not be listed
  Card,          // CheckCardAccount refused
  CrossBranch,   // the cross-branch rules refused
  SubAccount,    // the chosen fund account was not located
  Client,        // the client or the account record could not be loaded
  Status,        // a status refused the client
  Password,      // the password was not verified
  Holders,       // the fund account has no stock account
  Credit,        // a credit account was refused
};

class TAccountFlow {
 public:
  TAccountFlow(const TAccountFlowParts& parts, const TAccountFlowOptions& options);

  // The edit's OnValidate after the window's own part: Accept.
  bool ValidateAccount();
  // The edit's OnSubAccountValidate: Accept.
  bool ValidateSubAccount();

  // ---- the steps, in the order the two validations run them (each sets
  // Stopped when it refuses)
  // The typed stock account padded (input kinds 1 and 4), located, and for a
  // client id the client's fund accounts given to the edit; then the card.
  bool LocateTyped();
  bool CheckCrossBranch();
  // Input kind 0: the edit shows the located fund account; a relocated kind:
  // the chosen fund account is located.
  bool SettleSubAccount();
  // The client (143011) and the account record (144032).
  bool LoadClient();
  bool CheckStatuses();
  // VerifyClientPassword; the result is kept in PassResult.
  bool VerifyPassword();
  void FillEntrustClient();
  void ForgetEntrustClient();
  // The client the last validation accepted is no longer the window's (the
  // window emptied its account, or asks for it again); its order has no
  // client part.
  void WithdrawClient();
  // Lists the holders' stock accounts into the combo (the typed stock account
  // chosen); false when there is none.
  bool ListStockAccounts();
  bool CheckCredit();

  // Shows a refusal as the message says.
  void Say(const TFlowMessage& how, const std::string& text);

  // The input kind of the edit (0..6).
  int InputKind() const;
  // True for a typed stock account (input kinds 1 and 4).
  bool TypedStockAccount() const;

  TAccountFlowOptions Options;
  // Runs once the client and the account record are loaded, before the
  // statuses are checked: the window shows the client.
  std::function<void()> OnClientLoaded;

  // The window's current fund account.
  std::string FundAccount;
  // The window's copy of the last verification result.
  TQPassResult PassResult;
  TAccountStop Stopped = TAccountStop::None;

  // True while the account input is accepted now: the validation ran to its
  // end with the client accepted, no other account has been validated since,
  // the window has not withdrawn it and the edit shows that account still
  // (TAcceptedInput). A window acts for a client only while this holds.
  bool ClientAccepted() const;

 private:
  bool Stop(TAccountStop where);
  bool Accept();

  TAccountFlowParts parts_;
};
