#pragma once
// TframeQPASS: the modal dialog 客户身份验证, in which the operator proves the
// client's identity and password. As the password box (VerifyClientPassword)
// it holds the password row only; as the identity dialog
// (CheckCrossBranchBusiness) the client is identified by password, by reading
// the identity card or, for institutions, by a certificate number, and a
// client photo may be required. The dialog writes its outcome into the
// module's verification result and state (passwdpop.h); requests go through
// the window that opened it.
//
// Its timer polls the identity-card reader once a second, only while the
// dialog waits for a card.
//
// Its handlers run through the guard of the window it belongs to: while the
// window waits (for one of the dialog's checks, say) the dialog takes no
// input and a click of 取消 is held. A check that waited takes such a click
// back when it is done and ends the dialog cancelled, with the outcome it had
// when 取消 was pressed. OK confirms a password typed and not confirmed, as
// leaving the edit would.
#include <cstdint>
#include <memory>
#include <string>

#include "forms/form.h"
#include "frame/acceptance.h"
#include "frame/windowguard.h"
#include "system/ini.h"

class TBusiForm;
class TFund;
class TTermBDevice;
class TOpenScanList;
class TLabel;
class TPanel;
class TGroupBox;
class TImage;
class TTimer;
class TQd08ComboBox;
class TQd08Edit;
class TQd08PassEdit;
class TQd08BitBtn;
struct TIdCardData;
struct TQPassResult;

// The settings file of the dialog under AppDir and the photo setting in it.
extern const char* const kOpenAcctSettingsFile;

class TframeQPASS : public TCustomForm {
 public:
  // Keeps the window (the owner), makes the fund object and the card reader
  // for it and reads "OrganScan".
  explicit TframeQPASS(TComponent* owner);
  ~TframeQPASS() override;
  const char* ClassName() const override { return "TframeQPASS"; }
  void Loaded() override;
  // Its handlers run through the guard of the window it belongs to.
  THandlerGuard* HandlerGuard() override { return BusinessWindowGuard(Owner()); }
  void DeclareLayout(THandlerTable& table) override;

  TBusiForm* OwnerWindow() const { return window_; }
  TFund* Fund() const { return fund_.get(); }
  TTermBDevice* Reader() const { return reader_.get(); }
  TOpenScanList* ImageList() const { return imageList_.get(); }
  // The image list of the identity dialog, made for the window.
  TOpenScanList* CreateImageList();
  const std::string& OrganScan() const { return organScan_; }
  std::string CacheId;
  // What the dialog's inputs have had accepted: the password its validation
  // passed.
  TAcceptChain Inputs;
  // Item 1403 as the verification in progress took it: '1' identifies
  // individuals by their identity card.
  char IdCardRequired = '0';

  // Leaves the password row and the two buttons, 270 x 100.
  void SetPasswordOnlyLayout();
  // The client the identity dialog verifies (the identity number of an
  // identity card in its 18 characters).
  void SetClient(const std::string& clientId, std::int32_t branchNo, const std::string& fullName, char idKind,
                 const std::string& idNo);
  // A card the account edit read: shown, and kept in the reader as the card
  // already read.
  void TakeEditCard(const TIdCardData& card);

  // ---- the checks (requests go through the window)
  bool IsCrossBranchFunction(int functionId);
  bool CheckMenuFunctions();
  bool IsSameZone(std::int32_t clientBranch);
  bool CheckAgreement();
  bool HasSignedAgreement();
  bool HasCounterRight(std::int32_t branchNo);
  static bool IsClientBarred(const std::string& restriction);
  bool OperRightCheck();
  // failed is cleared when the back end accepts the password.
  bool SendPasswordCheck(bool& failed, const std::string& password);
  bool CheckAccountPassword();
  bool CheckPassword();
  bool NeedsNoPhoto(char organFlag) const;

  // ---- handlers
  void FormCreate(TComponent* sender);
  void FormShow(TComponent* sender);
  void FormDestroy(TComponent* sender);
  void hcmbjudgetypeChange(TComponent* sender);
  void tmrIDCardTimer(TComponent* sender);
  void hedPasswordValidate(TComponent* sender, bool& accept);
  void hedidnoValidate(TComponent* sender, bool& accept);
  void btnOkClick(TComponent* sender);
  void btnCancelClick(TComponent* sender);
  void imgClientTmpReadDblClick(TComponent* sender);

  TPanel* pnlCheck = nullptr;
  TLabel* lbJudgeType = nullptr;
  TQd08ComboBox* hcmbjudgetype = nullptr;
  TLabel* lbIdCode = nullptr;
  TQd08Edit* hedidno = nullptr;
  TLabel* lbPassword = nullptr;
  TQd08PassEdit* hedPassword = nullptr;
  TGroupBox* gbIdCard = nullptr;
  TLabel* lblIdName = nullptr;
  TLabel* lblGender = nullptr;
  TLabel* lblNation = nullptr;
  TLabel* lblYear = nullptr;
  TLabel* lblMonth = nullptr;
  TLabel* lblDay = nullptr;
  TLabel* lblAddress = nullptr;
  TLabel* lblIdNo = nullptr;
  TLabel* lblBegin = nullptr;
  TLabel* lblEnd = nullptr;
  TImage* imgIDReadPhotoRead = nullptr;
  TGroupBox* gbClient = nullptr;
  TLabel* lblBranchName = nullptr;
  TLabel* lblClient_Id = nullptr;
  TLabel* lblClientName = nullptr;
  TLabel* lblId_No = nullptr;
  TImage* imgClientTmpRead = nullptr;
  TPanel* pnlBottom = nullptr;
  TLabel* lblCheck_Message = nullptr;
  TQd08BitBtn* btnOk = nullptr;
  TQd08BitBtn* btnCancel = nullptr;
  TTimer* tmrIDCard = nullptr;

 private:
  // The password label names the kind the verification in progress needs.
  void ShowPasswordKind();
  // The combo holds the identity-card item.
  bool CardReadingChosen() const;
  // Identity-card reading applies: item 1403 in the identity dialog, or the
  // identity card chosen.
  bool CardReadingApplies() const;
  void ShowMessage(const std::string& text, bool good);
  // Shows the card the reader holds.
  void ShowReaderCard();
  // Compares the reader's card with the client's name and identity number;
  // a mismatch is shown and clears IdentityMatched.
  bool CompareCard();
  // The client identified: branch, id, name, number and the photo; with
  // verified, the identity counts as proven without a password.
  void ShowClient(bool withIdNo, bool verified);
  // Loads the client's photo; PhotoOk when the archive has it.
  void LoadClientPhoto();
  void SetPasswordRow(bool visible, bool enabled);
  // After a refused password: the operator may use the no-password
  // operation right (120038 "b"); true when it was offered.
  bool OfferNoPasswordRight();
  // The certificate number of an institution for the certificate kind the
  // combo names; true when it passes (CheckResult '0'), else the failure is
  // shown (CheckResult '1'). checked is false when the combo names none.
  bool CheckCertificate(bool& checked);
  void StartCardTimer(bool on);
  // Whether 取消 was pressed while a check waited (its held click taken back).
  bool CancelPressed();
  // Ends the dialog as that 取消 would have: cancelled, with the outcome it
  // had when it was pressed.
  void EndCancelled(const TQPassResult& before);
  // OK: a password typed and not confirmed is confirmed as leaving the edit
  // would; false when it is refused.
  bool ConfirmTypedPassword();

  TBusiForm* window_ = nullptr;
  std::unique_ptr<TFund> fund_;
  std::unique_ptr<TTermBDevice> reader_;
  std::unique_ptr<TOpenScanList> imageList_;
  sys::IniFile settings_;
  std::string organScan_;
  bool polling_ = false;  // a tick of the card timer is being handled
  bool validatingPassword_ = false;
  bool cancelPressed_ = false;
  TAcceptedInput* passwordInput_ = nullptr;

  std::string clientId_;
  std::int32_t clientBranch_ = 0;
  std::string fullName_;
  char idKind_ = '\0';
  std::string idNo_;
};
