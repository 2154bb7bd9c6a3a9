/*
 * Runs the dialog that proves who a client is, by password, identity card or an institution's
 * certificate number, and holds the questions put to the back end before cross-branch business.
 * The conditions come from QPassState() and the outcome goes to QPassResult(), two shared records
 * that the handlers here read and change in turn. FormCreate starts the outcome as not passed,
 * FormShow arranges the choices, and the validators, the card timer and OK record a pass.
 * SetClient has to run before FormShow, because the layout and the comparisons work on the values
 * it stores. A request can let events run, so handlers that wait look for a held Cancel click
 * afterwards and put back the result they saved.
 */
#include "services/qpass.h"

#include "forms/application.h"
#include "forms/stdctrls.h"
#include "frame/busiform.h"
#include "frame/hostservices.h"
#include "frame/utils.h"
#include "runtime/strings.h"
#include "services/fund.h"
#include "services/idcardreader.h"
#include "services/openscan.h"
#include "services/packing.h"
#include "services/passwdpop.h"
#include "system/files.h"

const char* const kOpenAcctSettingsFile = "Data\\OpenAcctConfig_acct.ini";

namespace {

// The combo's Text() is compared with these whole strings, so their wording is part of the logic.
// The number 1 starts two of them, but FormShow adds the card item for persons and the
// organisation code for institutions, so it does not put both in one list.
constexpr const char* kPasswordItem = "0|密码校验";
constexpr const char* kIdCardItem = "1|第二代身份证读卡";
constexpr const char* kOrganCodeItem = "1|组织机构代码";
constexpr const char* kLicenceItem = "2|营业执照";
constexpr const char* kInstitutionItem = "3|事业法人登记证书";
constexpr const char* kSwipeCard = "请先刷二代身份证！";
constexpr const char* kWarning = "警告";
// TColor holds red in the lowest byte and green in the next: 255 is full red, and 32768 (0x8000)
// is green at 128.
constexpr TColor kRed = 255;
constexpr TColor kGreen = 32768;

int Warn(const std::string& text) { return MsgBox(text, kWarning, MB_ICONEXCLAMATION); }

// Called from the constructor's initialiser list, so it takes the window as an argument and copes
// with a null one.
std::string SettingsPathOf(const TBusiForm* window) {
  return sys::JoinPath(window ? window->GetCommonInfo().AppDir : std::string(), kOpenAcctSettingsFile);
}

// The menus whose password goes to the back end as the edit holds it, with no
// location of the account first.
bool ChecksPlainPassword(int menuId) {
  for (int m : {142702, 142705, 142706, 612306, 612307, 200912, 143925})
    if (menuId == m) return true;
  return false;
}

// "YYYY.MM.DD" of a YYYYMMDD number; empty for none.
std::string DotDate(std::int32_t date) {
  if (date <= 0) return {};
  const std::string s = std::to_string(date);
  // Only eight digits can be cut into year, month and day: 20250131 becomes "2025.01.31", while a
  // number of another length is returned without dots.
  if (s.size() != 8) return s;
  return s.substr(0, 4) + "." + s.substr(4, 2) + "." + s.substr(6, 2);
}

// The operator columns every check of the cross-branch rules declares.
void BeginRulesRequest(IBizPacker* p, const TRCommonInfo& info) {
  // Leaves the request open. The caller adds its own columns with AddColumns, packs branch_no and
  // the added values, and closes the request with EndColumns.
  BeginColumns(p, {{"operator_no", 'S', 18}, {"op_branch_no", 'I'}, {"user_type", 'S', 1}, {"op_password", 'S', 15},
                   {"op_station", 'S', 255}, {"op_entrust_way", 'S', 1}, {"branch_no", 'I'}, {"menu_id", 'I'},
                   {"function_id", 'I'}});
  PackOperatorHeader(p, info, 0);
}

}  // namespace

// settings_ is built from window_, and members are initialised in the order of their declaration,
// so window_ has to stay declared ahead of settings_. An owner that is no TBusiForm gives a null
// window_, which is why the methods test it.
TframeQPASS::TframeQPASS(TComponent* owner)
    : TCustomForm(owner), window_(dynamic_cast<TBusiForm*>(owner)), settings_(SettingsPathOf(window_)) {
  fund_ = std::make_unique<TFund>(window_);
  reader_ = std::make_unique<TTermBDevice>(window_);
  // One flag per kind of client, read by NeedsNoPhoto. With the default "11" neither kind is
  // excused from the photo.
  organScan_ = rt::Trim(settings_.ReadString("DefaulValue", "OrganScan", "11"));
}

TframeQPASS::~TframeQPASS() = default;

void TframeQPASS::Loaded() {
  TCustomForm::Loaded();
  // ConfirmTypedPassword hands this value to Inputs.Confirm when OK is pressed, so the edit has to
  // be declared before the dialog is used.
  passwordInput_ = Inputs.Declare(hedPassword);
}

void TframeQPASS::DeclareLayout(THandlerTable& t) {
  t.Field("pnlCheck", pnlCheck);
  t.Field("lbJudgeType", lbJudgeType);
  t.Field("hcmbjudgetype", hcmbjudgetype);
  t.Field("lbIdCode", lbIdCode);
  t.Field("hedidno", hedidno);
  t.Field("lbPassword", lbPassword);
  t.Field("hedPassword", hedPassword);
  t.Field("gbIdCard", gbIdCard);
  t.Field("lblIdName", lblIdName);
  t.Field("lblGender", lblGender);
  t.Field("lblNation", lblNation);
  t.Field("lblYear", lblYear);
  t.Field("lblMonth", lblMonth);
  t.Field("lblDay", lblDay);
  t.Field("lblAddress", lblAddress);
  t.Field("lblIdNo", lblIdNo);
  t.Field("lblBegin", lblBegin);
  t.Field("lblEnd", lblEnd);
  t.Field("imgIDReadPhotoRead", imgIDReadPhotoRead);
  t.Field("gbClient", gbClient);
  t.Field("lblBranchName", lblBranchName);
  t.Field("lblClient_Id", lblClient_Id);
  t.Field("lblClientName", lblClientName);
  t.Field("lblId_No", lblId_No);
  t.Field("imgClientTmpRead", imgClientTmpRead);
  t.Field("pnlBottom", pnlBottom);
  t.Field("lblCheck_Message", lblCheck_Message);
  t.Field("btnOk", btnOk);
  t.Field("btnCancel", btnCancel);
  t.Field("tmrIDCard", tmrIDCard);
  t.On("FormCreate", this, &TframeQPASS::FormCreate);
  t.On("FormShow", this, &TframeQPASS::FormShow);
  t.On("FormDestroy", this, &TframeQPASS::FormDestroy);
  t.On("hcmbjudgetypeChange", this, &TframeQPASS::hcmbjudgetypeChange);
  t.On("tmrIDCardTimer", this, &TframeQPASS::tmrIDCardTimer);
  t.On("hedPasswordValidate", this, &TframeQPASS::hedPasswordValidate);
  t.On("hedidnoValidate", this, &TframeQPASS::hedidnoValidate);
  // The registered name is spelt differently from the method it is bound to, so the two must not
  // be made alike on one side only.
  t.On("btnOKClick", this, &TframeQPASS::btnOkClick);
  t.On("btnCancelClick", this, &TframeQPASS::btnCancelClick);
  t.On("imgClientTmpReadDblClick", this, &TframeQPASS::imgClientTmpReadDblClick);
}

// The frame keeps the list and lends out the pointer. A second call replaces the list and leaves
// the earlier pointer dangling. Until the first call the photo can be neither loaded nor taken, as
// both paths return on a null list.
TOpenScanList* TframeQPASS::CreateImageList() {
  imageList_ = std::make_unique<TOpenScanList>(window_);
  return imageList_.get();
}

// ---- set-up

void TframeQPASS::FormCreate(TComponent*) {
  TQPassResult& result = QPassResult();
  // In these two fields '0' is yes and '1' is no: the dialog starts with the check not passed and
  // the no-password right not used.
  result.CheckResult = '1';
  result.NoPasswordRight = '1';
  hedPassword->SetText("");
  ShowPasswordKind();
}

void TframeQPASS::ShowPasswordKind() {
  switch (QPassState().RequiredKind) {
    case '1': lbPassword->SetCaption("资金密码：  "); break;
    case '2': lbPassword->SetCaption("交易密码：  "); break;
    case '3': lbPassword->SetCaption("查询密码：  "); break;
    // Other kinds keep the caption as it was, among them '0', which the other handlers treat as no
    // password wanted.
    default: break;
  }
}

// Cuts the dialog down to the password row and the buttons. The two panels, each 50 high, stack to
// the height of 100 and share the width of 270, so these numbers have to change together.
void TframeQPASS::SetPasswordOnlyLayout() {
  hcmbjudgetype->SetEnabled(false);
  hedPassword->SetEnabled(true);
  Width = 270;
  Height = 100;
  // The casts give the braced list a single element type, which the loop needs to deduce it from
  // controls of different classes.
  for (TControl* c : {static_cast<TControl*>(lbJudgeType), static_cast<TControl*>(hcmbjudgetype),
                      static_cast<TControl*>(lbIdCode), static_cast<TControl*>(hedidno),
                      static_cast<TControl*>(gbIdCard), static_cast<TControl*>(gbClient),
                      static_cast<TControl*>(lblCheck_Message)})
    c->SetVisible(false);
  pnlCheck->Top = 0;
  pnlCheck->Width = 270;
  pnlCheck->Height = 50;
  lbPassword->Left = 16;
  lbPassword->Top = 18;
  hedPassword->Left = 96;
  hedPassword->Top = 14;
  hedPassword->Width = 150;
  pnlBottom->Top = 50;
  pnlBottom->Width = 270;
  pnlBottom->Height = 50;
  btnOk->Left = 50;
  btnOk->Top = 12;
  btnCancel->Left = 150;
  btnCancel->Top = 12;
}

void TframeQPASS::SetClient(const std::string& clientId, std::int32_t branchNo, const std::string& fullName,
                            char idKind, const std::string& idNo) {
  clientId_ = clientId;
  clientBranch_ = branchNo;
  fullName_ = fullName;
  // Kind '0' is the one the card checks accept; FormShow treats a person with another kind as
  // having a paper the reader can't confirm.
  idKind_ = idKind;
  idNo_ = idNo;
}

// Fills the reader object from a card that was read elsewhere, as if the reader had read it. With
// an 18-character number FormShow then compares it at once and doesn't wait for a card.
void TframeQPASS::TakeEditCard(const TIdCardData& card) {
  TTermBDevice& r = *reader_;
  r.Name = rt::Trim(card.Name);
  r.Gender = IdCardGenderCode(card.Sex);
  r.Nation = card.Nation;
  r.Birthday = IdCardDateToInt(card.Birthday);
  r.Address = card.Address;
  r.IdNo = rt::Trim(card.IdNo);
  r.BeginDate = IdCardDateToInt(card.BeginDate);
  r.EndDate = IdCardEndDateToInt(card.EndDate);
  // Derived from the EndDate set in the line above, so the order of the two matters.
  r.LongTerm = r.EndDate == kLongTermEndDate;
  r.Issuer = card.Department;
  // The account edit carries no picture of the card.
  ShowReaderCard();
}

void TframeQPASS::ShowReaderCard() {
  const TTermBDevice& r = *reader_;
  lblIdName->SetCaption(r.Name);
  lblGender->SetCaption(r.Gender == '0' ? "男" : "女");
  lblNation->SetCaption(r.Nation);
  const std::string birthday = r.Birthday > 0 ? std::to_string(r.Birthday) : std::string();
  // A birthday of eight digits is split over three labels, 19900215 into 1990, 02 and 15. Another
  // length goes whole into the year label and leaves the other two empty.
  lblYear->SetCaption(birthday.size() == 8 ? birthday.substr(0, 4) : birthday);
  lblMonth->SetCaption(birthday.size() == 8 ? birthday.substr(4, 2) : std::string());
  lblDay->SetCaption(birthday.size() == 8 ? birthday.substr(6, 2) : std::string());
  lblAddress->SetCaption(r.Address);
  lblIdNo->SetCaption(r.IdNo);
  lblBegin->SetCaption(DotDate(r.BeginDate));
  lblEnd->SetCaption(DotDate(r.GetEndDate()));
  if (!reader_->NoPhoto()) imgIDReadPhotoRead->PictureFile = reader_->GetPhoto()->FileName;
}

// The text is more than a display: hedPasswordValidate and btnOkClick read this caption back as
// the wording of their warnings, so a new message here also changes what they show.
void TframeQPASS::ShowMessage(const std::string& text, bool good) {
  lblCheck_Message->SetCaption(text);
  lblCheck_Message->Font.Color = good ? kGreen : kRed;
}

// Compares name and number, trimmed on both sides, with the values of SetClient. A mismatch shows
// its reason and clears IdentityMatched; a match changes nothing, so the caller has to set the
// flag itself.
bool TframeQPASS::CompareCard() {
  const bool nameOk = rt::Trim(reader_->Name) == rt::Trim(fullName_);
  const bool numberOk = rt::Trim(reader_->IdNo) == rt::Trim(idNo_);
  if (nameOk && numberOk) return true;
  if (!nameOk && !numberOk) ShowMessage("读卡姓名、身份证号与客户开户全称、身份证号不一致！", false);
  else if (!numberOk) ShowMessage("读卡身份证号与客户开户身份证号不一致！", false);
  else ShowMessage("读卡姓名与客户全称不一致！", false);
  QPassState().IdentityMatched = false;
  return false;
}

// With verified true the card alone is the whole proof, and the result is set to passed with
// password kind '0'. The password and certificate paths pass false because they record their
// outcome themselves.
void TframeQPASS::ShowClient(bool withIdNo, bool verified) {
  IDictionary* dict = window_ ? window_->GetCommonInfo().Dictionary : nullptr;
  lblBranchName->SetCaption(TDictService::GetCaptionOfInt(dict, "branch_no", clientBranch_));
  lblClient_Id->SetCaption(clientId_);
  lblClientName->SetCaption(fullName_);
  if (withIdNo) lblId_No->SetCaption(idNo_);
  imgClientTmpRead->SetVisible(true);
  if (!verified) return;
  TQPassResult& result = QPassResult();
  result.PasswordKind = '0';
  result.CheckResult = '0';
}

// PhotoOk is set only for a picture that was really downloaded. Otherwise it stays as it was, and
// OK in cross-branch mode asks for a photo while it is false.
void TframeQPASS::LoadClientPhoto() {
  if (!imageList_) return;
  TQPassState& st = QPassState();
  imageList_->LoadImages(st.PhotoImageNo);
  const TOpenScan* item = imageList_->FindByImageNo(st.PhotoImageNo);
  if (!item || !item->Downloaded) return;
  st.PhotoOk = true;
  imageList_->LoadPicture(st.PhotoImageNo, imgClientTmpRead);
}

void TframeQPASS::SetPasswordRow(bool visible, bool enabled) {
  lbPassword->SetVisible(visible);
  hedPassword->SetVisible(visible);
  hedPassword->SetEnabled(enabled);
}

void TframeQPASS::StartCardTimer(bool on) { tmrIDCard->SetEnabled(on); }

bool TframeQPASS::CardReadingChosen() const { return hcmbjudgetype->Text() == kIdCardItem; }

bool TframeQPASS::CardReadingApplies() const {
  const TQPassState& st = QPassState();
  // The combo's text alone wouldn't do: where the card is compulsory in cross-branch mode,
  // FormShow hides the combo for persons and adds no items to it. Outside that mode IdCardRequired
  // has no effect and the choice decides.
  return (st.CrossBranchMode && IdCardRequired == '1') || CardReadingChosen();
}

// ---- showing

void TframeQPASS::FormShow(TComponent*) {
  TQPassState& st = QPassState();
  // The kind is settled after the dialog was made for the cross-branch check.
  ShowPasswordKind();
  for (TLabel* l : {lblBranchName, lblClient_Id, lblClientName, lblId_No}) l->SetCaption("");
  // Outside cross-branch mode the list isn't filled and the controls keep the state they came
  // with.
  if (!st.CrossBranchMode) return;

  const bool cardRequired = IdCardRequired == '1';
  auto hideChoice = [this] {
    lbJudgeType->SetVisible(false);
    hcmbjudgetype->SetVisible(false);
    hedidno->SetVisible(false);
  };
  // Four cases in a fixed order: an institution, a person whose paper isn't of kind '0', a person
  // whose card has been read already, and a person whose card is still to come. idKind_ is
  // therefore looked at for persons only.
  if (st.IsInstitution) {
    for (const char* item : {kPasswordItem, kOrganCodeItem, kLicenceItem, kInstitutionItem})
      hcmbjudgetype->Items.Add(item);
    hedidno->SetVisible(true);
  } else if (idKind_ != '0') {
    if (cardRequired) {
      hcmbjudgetype->SetVisible(false);
      hedidno->SetVisible(false);
      hedPassword->SetEnabled(true);
      // The password edit is enabled here, but with IdentityMatched false and the card compulsory,
      // hedPasswordValidate refuses any entry and shows this text as the reason.
      ShowMessage("个人暂不支持其他证件类型方式(非身份证)通办业务！", false);
      st.IdentityMatched = false;
    } else {
      hcmbjudgetype->Items.Add(kPasswordItem);
      hcmbjudgetype->SetVisible(true);
      hedidno->SetVisible(true);
      hedPassword->SetEnabled(false);
    }
  } else if (rt::Trim(reader_->IdNo).size() == 18) {
    // The card was read with the account.
    const bool matched = CompareCard();
    // On a mismatch CompareCard has already shown the reason and cleared the flag, so only the
    // match is left to record.
    if (matched) {
      ShowMessage("身份信息校验通过", true);
      st.IdentityMatched = true;
    }
    hideChoice();
    if (cardRequired) {
      hedPassword->SetEnabled(true);
      // A password menu takes no password in this dialog: the row goes, and a matching card
      // completes the check through ShowClient.
      if (st.PasswordMenu) {
        SetPasswordRow(false, false);
        if (matched) ShowClient(true, true);
      }
    } else if (st.FunctionNeedsPassword && st.RequiredKind != '0' && !st.PasswordMenu) {
      SetPasswordRow(true, true);
    } else {
      // No password is wanted here either, so the matching card is enough by itself.
      SetPasswordRow(false, false);
      if (matched) ShowClient(true, true);
    }
  } else {
    if (cardRequired) {
      hideChoice();
      hedPassword->SetEnabled(true);
      ShowMessage(kSwipeCard, false);
      st.IdentityMatched = false;
      // The card isn't there yet; from here tmrIDCardTimer polls the reader until a card matches.
      StartCardTimer(true);
    } else {
      lbJudgeType->SetVisible(true);
      hcmbjudgetype->Items.Add(kPasswordItem);
      hcmbjudgetype->Items.Add(kIdCardItem);
      hcmbjudgetype->SetVisible(true);
      // Stays disabled until hcmbjudgetypeChange learns which way the operator has chosen.
      hedPassword->SetEnabled(false);
      hedidno->SetVisible(false);
    }
    if (st.PasswordMenu) SetPasswordRow(false, false);
  }

  if (st.PasswordMenu) {
    // Wherever this method adds items the password comes first, so index 0 is the password item.
    // The count is tested because some of the cases above add none.
    if (hcmbjudgetype->Items.Count() > 0) hcmbjudgetype->Items.Delete(0);
    hedPassword->SetEnabled(false);
    if (st.IsInstitution) {
      hedidno->SetEnabled(true);
    } else {
      // Looked up by the value "1", with which kIdCardItem starts, and not by position, since the
      // deletion has shifted the items.
      hcmbjudgetype->SetItemIndex(hcmbjudgetype->IndexOfValue("1"));
      StartCardTimer(true);
      hcmbjudgetype->SetEnabled(false);
    }
  }
}

void TframeQPASS::FormDestroy(TComponent*) {
  // The timer stops first, so that no further tick works on a dialog being taken down.
  StartCardTimer(false);
  imgIDReadPhotoRead->PictureFile.clear();
  imgClientTmpRead->PictureFile.clear();
}

// ---- choosing the way

void TframeQPASS::hcmbjudgetypeChange(TComponent*) {
  TQPassState& st = QPassState();
  if (hcmbjudgetype->Text() == kPasswordItem) {
    StartCardTimer(false);
    hedPassword->SetEnabled(true);
    hedidno->SetEnabled(false);
    ShowMessage("", false);
    return;
  }
  if (st.IsInstitution) {
    hedidno->SetEnabled(true);
  } else {
    StartCardTimer(true);
    hedidno->SetEnabled(false);
    ShowMessage(kSwipeCard, false);
    // Choosing the card drops an earlier match. Until the timer compares a card successfully,
    // hedPasswordValidate turns a password down.
    st.IdentityMatched = false;
  }
  // The card doesn't replace the password where the function asks for one: both are then needed,
  // except in a password menu or with kind '0'.
  hedPassword->SetEnabled(st.FunctionNeedsPassword && st.RequiredKind != '0' && !st.PasswordMenu);
}

// ---- the card reader

void TframeQPASS::tmrIDCardTimer(TComponent*) {
  // One tick at a time: a tick that waits for the back end lets the clock and
  // the timer run meanwhile, and the window takes no second request then.
  if (polling_ || !reader_ || !reader_->Enabled) return;
  if (window_ && window_->Waiting()) return;
  // The destructor clears the flag on each return below. A flag left set would make every later
  // tick return at once.
  struct Busy {
    bool& flag;
    explicit Busy(bool& f) : flag(f) { flag = true; }
    ~Busy() { flag = false; }
  } busy(polling_);

  if (!reader_->Authenticate()) return;
  // A copy and not a reference, because the steps below change the shared result and EndCancelled
  // must restore what stood before this tick.
  const TQPassResult before = QPassResult();
  const bool read = reader_->ReadBaseInfos(clientId_);
  // The dialog may have begun to close while the read waited, so this is asked before a control is
  // touched. Cancel comes next, ahead of the read's outcome, so that it also closes the dialog
  // after a failed read.
  if (Destroying()) return;
  if (CancelPressed()) return EndCancelled(before);
  if (!read) return;
  ShowReaderCard();
  ShowMessage("读卡器信息获取成功！", true);
  TQPassState& st = QPassState();
  // The timer is still running here, so after a card that doesn't match another one can be tried.
  if (!CompareCard()) return;
  StartCardTimer(false);
  // When a password is still to come the client isn't marked as verified yet; hedPasswordValidate
  // shows the client once the password has been accepted.
  if (!st.FunctionNeedsPassword || st.PasswordMenu) ShowClient(true, true);
  ShowMessage("身份信息校验通过！", true);
  st.IdentityMatched = true;
  LoadClientPhoto();
  if (CancelPressed()) return EndCancelled(before);
  if (st.RequiredKind == '0') btnOk->SetFocus();
}

// ---- the password

void TframeQPASS::hedPasswordValidate(TComponent*, bool& accept) {
  TQPassResult& result = QPassResult();
  TQPassState& st = QPassState();
  const TQPassResult before = result;
  struct Validating {
    bool& flag;
    explicit Validating(bool& f) : flag(f) { flag = true; }
    ~Validating() { flag = false; }
  } validating(validatingPassword_);
  result.PasswordKind = '0';
  // Where the card applies it has to match before the password is even sent. The warning repeats
  // the message the card check left in the label.
  if (st.CrossBranchMode && !st.IsInstitution && CardReadingApplies() && !st.IdentityMatched) {
    Warn(lblCheck_Message->Caption());
    hedPassword->SetText("");
    accept = false;
    return;
  }
  const int menuId = window_ ? window_->GetCommonInfo().MenuId : 0;
  const bool checked = ChecksPlainPassword(menuId) ? CheckPassword() : CheckAccountPassword();
  if (CancelPressed()) {
    // The check's outcome came after 取消: the edit keeps what was typed.
    accept = false;
    EndCancelled(before);
    return;
  }
  if (st.CrossBranchMode) {
    // Only a password the back end accepted identifies the client here: the
    // no-password right is no proof of identity.
    if (checked && result.CheckResult == '0') {
      ShowClient(true, false);
      LoadClientPhoto();
      if (CancelPressed()) {
        accept = false;
        EndCancelled(before);
        return;
      }
      // PasswordKind was set to '0' on entry and takes the real kind only here, after the back
      // end's acceptance and the last look for Cancel.
      result.PasswordKind = st.RequiredKind;
      accept = true;
    } else {
      hedPassword->SetText("");
      accept = false;
    }
    return;
  }
  if (!checked) {
    hedPassword->SetText("");
    accept = false;
    return;
  }
  accept = true;
  // Outside cross-branch mode an accepted password goes straight on to OK. validatingPassword_ is
  // still set, so ConfirmTypedPassword doesn't start the same validation again.
  btnOkClick(this);
}

// Sends the password as it is handed over: CheckAccountPassword passes what GetPasswordText made
// for the account's node version, CheckPassword what the edit holds. failed is written only on
// success, so callers start it as true. A failed request puts the focus back on the edit.
bool TframeQPASS::SendPasswordCheck(bool& failed, const std::string& password) {
  if (!window_) return false;
  const TRCommonInfo info = window_->GetCommonInfo();
  const TQPassState& st = QPassState();
  IBizPacker* p = window_->GetBizPacker();
  BeginColumns(p, {{"op_branch_no", 'I'}, {"operator_no", 'S', 18}, {"user_type", 'S', 1}, {"op_station", 'S', 64},
                   {"op_entrust_way", 'S', 1}, {"function_id", 'I'}, {"menu_id", 'I'}, {"branch_no", 'I'},
                   {"user_id", 'S', 18}, {"op_station_name", 'S', 20}, {"fund_account", 'S', 18},
                   {"password", 'S', 15}, {"password_type", 'S', 1}});
  PackOperatorHeader(p, info, 120000);
  PackValue(p, "user_type", CharText(info.OperatorKind));
  PackValue(p, "branch_no", info.ClientBranchNo);
  PackValue(p, "user_id", st.CheckedClientId);
  PackValue(p, "op_station_name", "");
  PackValue(p, "fund_account", st.CheckedFundAccount);
  PackValue(p, "password", password);
  PackValue(p, "password_type", CharText(st.RequiredKind));
  EndColumns(p);
  if (window_->SendRequest(120000, 0, true, false, 0) == 0) {
    failed = false;
    return true;
  }
  hedPassword->SetFocus();
  return false;
}

bool TframeQPASS::CheckAccountPassword() {
  const TQPassState& st = QPassState();
  // The account is located first because the password text is made with fund_'s SysnodeVersion.
  if (!fund_->LocateAccount('1', "1", " ", st.CheckedFundAccount, true)) return false;
  // 取消 pressed while the account was located: nothing more is asked.
  if (CancelPressed()) return false;
  const std::string password = GetPasswordText(fund_->SysnodeVersion, *hedPassword);
  TQPassResult& result = QPassResult();
  bool failed = true;
  if (SendPasswordCheck(failed, password)) {
    result.CheckResult = '0';
    result.PasswordText = FitField(password, 12);
    return true;
  }
  return OfferNoPasswordRight();
}

bool TframeQPASS::CheckPassword() {
  TQPassResult& result = QPassResult();
  bool failed = true;
  if (SendPasswordCheck(failed, hedPassword->Password())) {
    result.CheckResult = '0';
    result.PasswordText = FitField(hedPassword->Text(), 12);
    return true;
  }
  return OfferNoPasswordRight();
}

bool TframeQPASS::OfferNoPasswordRight() {
  // The order of the tests is the order of events: no request after Cancel, and no question if
  // Cancel was pressed while the request ran.
  if (CancelPressed() || !OperRightCheck() || CancelPressed()) return false;
  const int answer = Application().MessageDlg("您有无密码操作权限，要使用吗?", TMsgDlgType::mtConfirmation, mbYes | mbNo);
  // The return value says that the question was put; the answer is in NoPasswordRight. CheckResult
  // isn't touched, which is why the cross-branch path tests it as well.
  QPassResult().NoPasswordRight = answer == IDYES ? '0' : '1';
  return true;
}

bool TframeQPASS::OperRightCheck() {
  if (!window_) return false;
  const TRCommonInfo info = window_->GetCommonInfo();
  IBizPacker* p = window_->GetBizPacker();
  BeginColumns(p, {{"op_branch_no", 'I'}, {"operator_no", 'S', 18}, {"user_type", 'S', 1}, {"op_password", 'S', 10},
                   {"op_station", 'S', 64}, {"op_entrust_way", 'S', 1}, {"function_id", 'I'}, {"menu_id", 'I'},
                   {"branch_no", 'I'}, {"user_id", 'S', 18}});
  PackOperatorHeader(p, info, 120038);
  PackValue(p, "user_type", CharText(info.OperatorKind));
  PackValue(p, "branch_no", info.ClientBranchNo);
  PackValue(p, "user_id", info.OperCode);
  EndColumns(p);
  // A failed request or an answer without rows counts as not having the right. Otherwise the
  // letter b anywhere in operator_rights grants it.
  if (window_->SendRequest(120038, 0, true, false, 0) != 0) return false;
  IBizUnpacker* r = window_->GetBizUnpacker();
  if (r->RowCount() == 0) return false;
  r->First();
  return AnswerStr(r, "operator_rights").find('b') != std::string::npos;
}

// ---- the certificate of an institution

bool TframeQPASS::CheckCertificate(bool& checked) {
  // checked tells whether the combo names a certificate at all, the return value whether the
  // number fits. With the password item chosen both are false and the result is left alone.
  const TQPassState& st = QPassState();
  struct TCertificate {
    const char* item;
    char idKind;
    const std::string* other;  // the organisation's own number of that kind
    const char* name;
  };
  const TCertificate certificates[] = {{kOrganCodeItem, 'P', &st.OrganCode, "组织机构代码"},
                                       {kLicenceItem, '2', &st.BusinessLicence, "营业执照"},
                                       {kInstitutionItem, 'T', nullptr, "事业法人登记证书"}};
  const std::string text = hcmbjudgetype->Text();
  const TCertificate* c = nullptr;
  for (const TCertificate& each : certificates)
    if (text == each.item) c = &each;
  checked = c != nullptr;
  if (!c) return false;

  const std::string number = rt::Trim(hedidno->Text());
  // Take a client registered with kind '2' and the organisation code ('P') chosen. If OrganCode is
  // empty the kinds simply don't agree; if it is filled, the typed number is compared with it.
  // Kind 'T' has no such second number, so it passes only for clients registered with it.
  const bool otherEmpty = !c->other || c->other->empty();
  std::string failure;
  if (idKind_ != c->idKind && otherEmpty) {
    failure = std::string(c->name) + "校验失败：选择的证件类型与系统内客户的证件类型不一致";
  } else {
    // An empty number proves nothing, also where the client has no number.
    const bool passes = !number.empty() && ((idKind_ == c->idKind && number == rt::Trim(idNo_)) ||
                                            (c->other && number == rt::Trim(*c->other)));
    if (!passes) failure = std::string(c->name) + "校验失败：输入的证件代码与系统内客户的证件号不一致";
  }
  TQPassResult& result = QPassResult();
  if (failure.empty()) {
    result.CheckResult = '0';
    return true;
  }
  Warn(failure);
  // Withdraws an earlier pass, so that OK can't go on with it after a wrong number.
  result.CheckResult = '1';
  hedidno->SetText("");
  hedidno->SetFocus();
  return false;
}

void TframeQPASS::hedidnoValidate(TComponent*, bool& accept) {
  if (!QPassState().IsInstitution) {
    accept = false;
    return;
  }
  bool checked = false;
  CheckCertificate(checked);
  if (!checked) Warn("个人暂不支持非二代身份证校验！");
  if (QPassResult().CheckResult == '0') {
    // CheckCertificate has recorded the result, so this only fills the labels and leaves the
    // identity number out.
    ShowClient(false, false);
    accept = true;
  } else {
    accept = false;
  }
}

// ---- the buttons

void TframeQPASS::btnOkClick(TComponent*) {
  TQPassResult& result = QPassResult();
  TQPassState& st = QPassState();
  bool focusOk = false;
  btnOk->SetEnabled(false);
  // Enables the button again on every way out of this method, including the early returns.
  struct Enable {
    TQd08BitBtn* button;
    ~Enable() { button->SetEnabled(true); }
  } enable{btnOk};
  // Saved before ConfirmTypedPassword, because the password's validation writes to the same shared
  // result.
  const TQPassResult before = result;
  // Once cancelPressed_ is set, the handler that noticed it has already ended the dialog through
  // EndCancelled, so nothing is left to do here.
  if (!ConfirmTypedPassword() || cancelPressed_) return;

  if (st.IsInstitution) {
    const std::string text = hcmbjudgetype->Text();
    if (text == kOrganCodeItem || text == kLicenceItem || text == kInstitutionItem) {
      bool checked = false;
      CheckCertificate(checked);
    } else if (!st.CrossBranchMode) {
      SetModalResult(mrOk);
      return;
    }
  } else if (CardReadingApplies()) {
    const TTermBDevice& card = *reader_;
    // Compares the card afresh with the client and also requires kind '0', so a pass doesn't rest
    // on the flag of an earlier comparison. An empty number means no card was read, and the result
    // stays as it was.
    const bool nameOk = rt::Trim(card.Name) == rt::Trim(fullName_);
    const bool numberOk = rt::Trim(card.IdNo) == rt::Trim(idNo_);
    if (rt::Trim(card.IdNo).empty()) {
      Warn(kSwipeCard);
    } else if (nameOk && idKind_ == '0' && numberOk) {
      result.CheckResult = '0';
    } else {
      std::string text = lblCheck_Message->Caption();
      // After an earlier match the label holds the success message, which can't serve as a
      // warning, so the reasons are put together anew. Otherwise the label already names the
      // reason.
      if (st.IdentityMatched) {
        text = "二代身份证校验失败:";
        if (!nameOk) text += "读卡姓名与客户全称不一致;";
        if (!numberOk) text += "读卡身份证号与客户开户身份证号不一致;";
      }
      Warn(text);
      result.CheckResult = '1';
    }
  } else if (!st.CrossBranchMode) {
    SetModalResult(mrOk);
    return;
  }

  if (st.CrossBranchMode) {
    // Cross-branch business needs both the identity and a photo; with either missing the dialog
    // stays open.
    if (!st.PhotoOk) {
      Warn("客户头像校验失败，请双击拍照采集！");
      focusOk = true;
    }
    if (result.CheckResult == '0' && st.PhotoOk) {
      // Only a photo taken in this dialog is registered; one loaded by LoadClientPhoto leaves
      // NewPhoto unset.
      if (st.NewPhoto && imageList_) {
        if (TOpenScan* item = imageList_->FindByImageNo(st.PhotoImageNo)) {
          item->RegisterScanImage();
          item->Scanned = true;
        }
      }
      if (CancelPressed()) return EndCancelled(before);
      SetModalResult(mrOk);
    }
  }
  if (focusOk) {
    // The guard enables the button only when the method ends, but it has to be enabled now to take
    // the focus.
    btnOk->SetEnabled(true);
    btnOk->SetFocus();
  }
}

void TframeQPASS::btnCancelClick(TComponent*) {
  QPassResult().Cancelled = 1;
  Close();
}

// Once true the answer stays true: a held click is remembered in cancelPressed_, and later calls
// don't ask for it again.
bool TframeQPASS::CancelPressed() {
  if (!cancelPressed_ && TBusiForm::TakeHeldClick(this, btnCancel)) cancelPressed_ = true;
  return cancelPressed_;
}

void TframeQPASS::EndCancelled(const TQPassResult& before) {
  // Restoring comes first, because btnCancelClick sets Cancelled in the same record and the copy
  // would wipe it out.
  QPassResult() = before;
  btnCancelClick(btnCancel);
}

bool TframeQPASS::ConfirmTypedPassword() {
  // The password's own validation calls OK when it passed in the password box.
  if (validatingPassword_ || !hedPassword->Enabled() || !hedPassword->Visible()) return true;
  // An empty edit is let through, so that a card or a certificate can complete the check without a
  // password.
  if (rt::Trim(hedPassword->Text()).empty()) return true;
  return Inputs.Confirm({passwordInput_});
}

// ---- the client photo

void TframeQPASS::imgClientTmpReadDblClick(TComponent*) {
  TQPassState& st = QPassState();
  // Cleared before the scan, so that after an abandoned scan OK doesn't register a picture.
  // PhotoOk keeps its value, and a photo accepted earlier still counts.
  st.NewPhoto = false;
  if (QPassResult().CheckResult != '0') {
    Warn("客户身份验证未通过，不允许采集头像！");
    return;
  }
  if (!imageList_) return;
  if (!imageList_->ScanImage(st.PhotoImageNo, ' ') || !imageList_->IsScanned(st.PhotoImageNo)) return;
  imageList_->LoadPicture(st.PhotoImageNo, imgClientTmpRead);
  st.NewPhoto = true;
  st.PhotoOk = true;
}

// ---- the checks of the cross-branch rules

bool TframeQPASS::IsCrossBranchFunction(int functionId) {
  IFunctionList* functions = window_ ? window_->GetCommonInfo().Functions : nullptr;
  if (!functions) return false;
  const std::int32_t index = functions->IndexOfFunction(functionId);
  if (index < 0) return false;
  const TFunctionItem* item = functions->Item(index);
  if (!item) return false;
  const std::string flags = item->Flags.substr(0, 64);
  // The second flag decides: "01" qualifies, "10" doesn't, and "1" is too short, which the size
  // test catches before the index is used.
  return flags.size() >= 2 && flags[1] == '1';
}

// True only when the back end answers without rows. Rows name the functions that are unavailable
// and are collected as "id:name" lines; a failed request also gives false but leaves that list
// empty.
bool TframeQPASS::CheckMenuFunctions() {
  TQPassState& st = QPassState();
  st.UnavailableFunctions.clear();
  if (!window_) return false;
  const TRCommonInfo info = window_->GetCommonInfo();
  IBizPacker* p = window_->GetBizPacker();
  BeginRulesRequest(p, info);
  AddColumns(p, {{"action_in", 'I'}});
  PackValue(p, "branch_no", info.BranchNo);
  PackValue(p, "action_in", 0);
  EndColumns(p);
  if (window_->SendRequest(120150, info.SysID, true, false, 10000) != 0) return false;
  IBizUnpacker* r = window_->GetBizUnpacker();
  if (r->RowCount() == 0) return true;
  for (r->First(); !r->Eof(); r->Next())
    st.UnavailableFunctions += AnswerStr(r, "function_id") + ":" + AnswerStr(r, "function_name") + "\n\r";
  return false;
}

bool TframeQPASS::IsSameZone(std::int32_t clientBranch) {
  if (!window_) return false;
  const TRCommonInfo info = window_->GetCommonInfo();
  // The zone of a branch; nothing when it could not be asked.
  auto zoneOf = [&](std::int32_t branch, std::int32_t& zone) {
    IBizPacker* p = window_->GetBizPacker();
    BeginRulesRequest(p, info);
    AddColumns(p, {{"action_in", 'I'}});
    PackValue(p, "branch_no", branch);
    PackValue(p, "action_in", 0);
    EndColumns(p);
    zone = 0;
    if (window_->SendRequest(110103, info.SysID, true, false, 10000) != 0) return false;
    IBizUnpacker* r = window_->GetBizUnpacker();
    if (r->RowCount() > 0) {
      r->First();
      zone = AnswerInt(r, "branch_zone");
    }
    return true;
  };
  std::int32_t own = 0, clients = 0;
  // The zone is copied out of the answer before the second call starts its own request on the same
  // window.
  const bool ownAsked = zoneOf(info.BranchNo, own);
  const bool clientAsked = zoneOf(clientBranch, clients);
  // A zone that could not be asked is no zone in common.
  return ownAsked && clientAsked && own == clients;
}

bool TframeQPASS::CheckAgreement() {
  const std::string appDir = window_ ? window_->GetCommonInfo().AppDir : std::string();
  const std::string path = sys::JoinPath(appDir, "Data\\qdtrade20.ini");
  // A missing file refuses the business, while a missing key falls back to "1" and so requires the
  // agreement.
  if (!sys::FileExists(path)) return false;
  const std::string signedRequired =
      rt::Trim(sys::IniFile(path).ReadString("SUB_PUBLIC", "CLIENT_TRANSBRANCH_AGREEMENT_SIGNED", "1"));
  if (signedRequired != "1") return true;
  if (HasSignedAgreement()) return true;
  // The second button is the default, so pressing Enter answers No.
  return MsgBox("该客户未签署《全务台业务约定书》，是否继续操作？", "提示!", MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

bool TframeQPASS::HasSignedAgreement() {
  if (!window_) return false;
  window_->ResetFields();
  // The client is given as a field of the window; only the columns are declared below, with no
  // PackValue as in the other requests.
  window_->SetField("client_id", QPassState().CheckedClientId);
  IBizPacker* p = window_->GetBizPacker();
  BeginColumns(p, {{"op_branch_no", 'I'}, {"operator_no", 'S', 18}, {"user_type", 'S', 1}, {"op_password", 'S', 15},
                   {"op_station", 'S', 255}, {"op_entrust_way", 'S', 1}, {"menu_id", 'I'}, {"function_id", 'I'},
                   {"branch_no", 'I'}, {"audit_action", 'S', 1}, {"client_id", 'S', 18}});
  EndColumns(p);
  if (window_->SendRequest(143322, window_->GetCommonInfo().SysID, true, true, 5000) != 0) return false;
  IBizUnpacker* r = window_->GetBizUnpacker();
  // One row whose trimmed agree_type starts with 't' is enough. Without one, or after a failed
  // request, the agreement counts as unsigned and CheckAgreement asks the operator.
  for (r->First(); !r->Eof(); r->Next())
    if (FirstChar(rt::Trim(AnswerStr(r, "agree_type"))) == 't') return true;
  return false;
}

bool TframeQPASS::HasCounterRight(std::int32_t branchNo) {
  TQPassState& st = QPassState();
  // "-1" marks rights not asked for yet. An answer without rows stores an empty string instead,
  // which means asked and none held, and so isn't asked again.
  if (rt::Trim(st.OperatorRights) == "-1" && window_) {
    const TRCommonInfo info = window_->GetCommonInfo();
    IBizPacker* p = window_->GetBizPacker();
    BeginRulesRequest(p, info);
    AddColumns(p, {{"audit_action", 'S', 1}, {"user_id", 'S', 18}});
    PackValue(p, "branch_no", branchNo);
    PackValue(p, "audit_action", "0");
    PackValue(p, "user_id", info.OperCode);
    EndColumns(p);
    // Only an answer is kept: a failed request is asked again next time.
    if (window_->SendRequest(120038, info.SysID, true, false, 10000) == 0) {
      IBizUnpacker* r = window_->GetBizUnpacker();
      if (r->RowCount() == 0) {
        st.OperatorRights.clear();
      } else {
        r->First();
        st.OperatorRights = AnswerStr(r, "operator_rights");
      }
    }
  }
  return st.OperatorRights.find('Z') != std::string::npos;
}

// The same letter works the other way round in HasCounterRight: there 'Z' grants the operator a
// right, here it bars the client.
bool TframeQPASS::IsClientBarred(const std::string& restriction) { return restriction.find('Z') != std::string::npos; }

bool TframeQPASS::NeedsNoPhoto(char organFlag) const {
  // Flag '0' reads the second character and other flags the first. With "10" a client flagged '0'
  // needs no photo and the others do; a setting too short for its position excuses nobody.
  const std::size_t digit = organFlag == '0' ? 1 : 0;
  return digit < organScan_.size() && organScan_[digit] == '0';
}
