#include "frame/clientproperty.h"

#include "forms/stdctrls.h"
#include "frame/busiform.h"
#include "frame/hostservices.h"
#include "frame/resources.h"
#include "frame/utils.h"
#include "runtime/strings.h"
#include "services/packing.h"
#include "system/files.h"
#include "system/ini.h"

namespace {

constexpr const char* kSettingsFile = "Data\\qdtrade20.ini";
constexpr const char* kSettingsSection = "SUB_PUBLIC";
constexpr const char* kImageModule = "Biz\\c_imagedesk.dll";
constexpr const char* kImageModuleName = "c_imagedesk.dll";
constexpr const char* kWarning = "警告";

constexpr int kFundAccounts = 143014;
constexpr int kDeputies = 141004;
constexpr int kClientFile = 143011;

// F5 opens the deputies in a dialog of this size.
constexpr int kDeputyWidth = 553;
constexpr int kDeputyHeight = 312;

}  // namespace

TfrmClientProperty::TfrmClientProperty(TComponent* owner)
    : TCustomForm(owner), ownerWindow_(dynamic_cast<TBusiForm*>(owner)) {}

TfrmClientProperty::~TfrmClientProperty() {
  fundAccounts_.clear();
  deputies_.clear();
  FreeImageModule();
}

void TfrmClientProperty::DeclareLayout(THandlerTable& t) {
  t.Field("rzpgcProperty", rzpgcProperty);
  t.Field("rztsDeputy", rztsDeputy);
  t.Field("HcbbDeputy", HcbbDeputy);
  t.Field("lblFund_acct", lblFund_acct);
  t.Field("lblDeputy_name", lblDeputy_name);
  t.Field("lblDeputy_id_kind", lblDeputy_id_kind);
  t.Field("lblDeputy_id_no", lblDeputy_id_no);
  t.Field("lblDeputy_rights", lblDeputy_rights);
  t.Field("lblend_date", lblend_date);
  t.Field("lblDeputy_phonecode", lblDeputy_phonecode);
  t.Field("rztsFile", rztsFile);
  t.Field("rzpFile", rzpFile);
  t.Field("lb2", lb2);
  t.Field("lbFullName", lbFullName);
  t.Field("lbIdKind", lbIdKind);
  t.Field("lbIDNo", lbIDNo);
  t.Field("lbStatus", lbStatus);
  t.Field("lbClientID", lbClientID);
  t.Field("lbIDBeginDate", lbIDBeginDate);
  t.Field("lbOrganFlag", lbOrganFlag);
  t.Field("lbIDEndDate", lbIDEndDate);
  t.Field("hbtOK", hbtOK);
  t.On("FormShow", this, &TfrmClientProperty::FormShow);
  t.On("rzpgcPropertyChange", this, &TfrmClientProperty::rzpgcPropertyChange);
  t.On("HcbbDeputyChange", this, &TfrmClientProperty::HcbbDeputyChange);
  t.On("hbtOKClick", this, &TfrmClientProperty::hbtOKClick);
}

IDictionary* TfrmClientProperty::Dictionary() const {
  return ownerWindow_ ? ownerWindow_->GetCommonInfo().Dictionary : nullptr;
}

void TfrmClientProperty::FormShow(TComponent*) {
  if (!ownerWindow_) return;
  const TRCommonInfo info = ownerWindow_->GetCommonInfo();
  clientId_ = info.ClientId;
  fundAccount_ = info.FundAccount;

  const sys::IniFile settings(sys::JoinPath(info.AppDir, kSettingsFile));
  deputySwitch_ = FirstChar(settings.ReadString(kSettingsSection, "CLIENT_PROPERTY_DEPUTY", "1"));
  fileSwitch_ = FirstChar(settings.ReadString(kSettingsSection, "CLIENT_PROPERTY_FILE", "0"));
  fileTypeSwitch_ = FirstChar(settings.ReadString(kSettingsSection, "CLIENT_PROPERTY_FILE_TYPE", "0"));

  // Pages change quietly until the pages offered are settled.
  showing_ = true;
  if (pageSelector_ == '0') {
    fileSwitch_ = '0';
    Width = kDeputyWidth;
    Height = kDeputyHeight;
    rzpgcProperty->SetActivePage(rztsDeputy);
  } else {
    deputySwitch_ = '0';
    rzpgcProperty->SetActivePage(rztsFile);
  }
  rztsDeputy->TabVisible = deputySwitch_ != '0';
  rztsFile->TabVisible = fileSwitch_ != '0' && fileTypeSwitch_ == '0';
  // A hidden page is not shown: the first page offered is, if any.
  if (TTabSheet* active = rzpgcProperty->ActivePage(); active && !active->TabVisible) {
    TTabSheet* offered = nullptr;
    for (int i = 0; i < rzpgcProperty->PageCount() && !offered; ++i)
      if (rzpgcProperty->Pages(i)->TabVisible) offered = rzpgcProperty->Pages(i);
    rzpgcProperty->SetActivePage(offered);
  }
  showing_ = false;

  if (rztsFile->TabVisible) LoadImageModule();
  rzpgcPropertyChange(rzpgcProperty);
}

void TfrmClientProperty::rzpgcPropertyChange(TComponent*) {
  if (showing_) return;
  TTabSheet* page = rzpgcProperty->ActivePage();
  if (!page || !page->TabVisible) return;
  if (page == rztsDeputy && !deputyLoaded_) {
    deputyLoaded_ = true;
    LoadDeputies();
  } else if (page == rztsFile && !fileLoaded_) {
    fileLoaded_ = true;
    LoadClientFile();
  } else {
    return;
  }
  // 关闭 pressed while the page was loading closes the viewer now, once.
  if (TBusiForm::TakeHeldClick(this, hbtOK)) Close();
}

void TfrmClientProperty::LoadDeputies() {
  fundAccounts_.clear();
  deputies_.clear();
  const TRCommonInfo info = ownerWindow_->GetCommonInfo();

  if (!rt::Trim(clientId_).empty()) {
    IBizPacker* p = ownerWindow_->GetBizPacker();
    BeginColumns(p, {{"op_branch_no", 'I'}, {"operator_no", 'S', 18}, {"user_type", 'S', 1},
                     {"op_password", 'S', 15}, {"op_station", 'S', 64}, {"op_entrust_way", 'S', 1},
                     {"menu_id", 'I'}, {"function_id", 'I'}, {"branch_no", 'I'}, {"audit_action", 'S', 1},
                     {"client_id", 'S', 18}});
    PackOperatorHeader(p, info, kFundAccounts);
    PackValue(p, "branch_no", 0);
    PackValue(p, "audit_action", "0");
    PackValue(p, "client_id", clientId_);
    EndColumns(p);
    if (ownerWindow_->SendRequest(kFundAccounts, info.SysID, true, false, 0) == 0) {
      IBizUnpacker* r = ownerWindow_->GetBizUnpacker();
      for (r->First(); !r->Eof(); r->Next()) {
        TFundAccountInfo a;
        a.BranchNo = AnswerInt(r, "branch_no");
        a.ClientId = AnswerStr(r, "client_id");
        a.FundAccount = AnswerStr(r, "fund_account");
        a.FundacctStatus = AnswerChar(r, "fundacct_status");
        fundAccounts_.push_back(std::move(a));
      }
    }
  } else if (!rt::Trim(fundAccount_).empty()) {
    TFundAccountInfo a;
    a.FundAccount = fundAccount_;
    fundAccounts_.push_back(std::move(a));
  }

  for (const TFundAccountInfo& account : fundAccounts_) {
    IBizPacker* p = ownerWindow_->GetBizPacker();
    BeginColumns(p, {{"op_branch_no", 'I'}, {"operator_no", 'S', 18}, {"user_type", 'S', 1},
                     {"op_password", 'S', 15}, {"op_station", 'S', 64}, {"op_entrust_way", 'S', 1},
                     {"menu_id", 'I'}, {"function_id", 'I'}, {"branch_no", 'I'}, {"fund_account", 'S', 18},
                     {"deputy_status", 'S', 1}, {"id_kind", 'S', 1}, {"id_no", 'S', 32}});
    PackOperatorHeader(p, info, kDeputies, false);
    PackValue(p, "branch_no", 0);
    PackValue(p, "fund_account", account.FundAccount);
    PackValue(p, "deputy_status", " ");
    PackValue(p, "id_kind", " ");
    PackValue(p, "id_no", "");
    EndColumns(p);
    // A failed query (its error shown) leaves the page empty: a partial list
    // would pass for all the client's deputies.
    if (ownerWindow_->SendRequest(kDeputies, info.SysID, true, false, 0) != 0) {
      deputies_.clear();
      break;
    }
    IBizUnpacker* r = ownerWindow_->GetBizUnpacker();
    for (r->First(); !r->Eof(); r->Next()) {
      TDeputyInfo d;
      d.FundAccount = AnswerStr(r, "fund_account");
      d.BranchNo = AnswerInt(r, "branch_no");
      d.IdKind = AnswerChar(r, "id_kind");
      d.IdNo = AnswerStr(r, "id_no");
      d.DeputyName = AnswerStr(r, "deputy_name");
      d.DeputyRights = AnswerStr(r, "deputy_rights");
      d.DeputyStatus = AnswerChar(r, "deputy_status");
      d.Address = AnswerStr(r, "address");
      d.Fax = AnswerStr(r, "fax");
      d.ZipCode = AnswerStr(r, "zipcode");
      d.PhoneCode = AnswerStr(r, "phonecode");
      d.EMail = AnswerStr(r, "e_mail");
      d.BeepPager = AnswerStr(r, "beeppager");
      d.EndDate = AnswerInt(r, "end_date");
      d.Remark = AnswerStr(r, "remark");
      deputies_.push_back(std::move(d));
    }
  }

  HcbbDeputy->ClearItems();
  for (const TDeputyInfo& d : deputies_) HcbbDeputy->Items.Add(d.FundAccount + "|代理人:" + d.DeputyName);
  if (!deputies_.empty()) {
    HcbbDeputy->SetItemIndex(0);
    ShowDeputy(0);
  }
}

void TfrmClientProperty::HcbbDeputyChange(TComponent*) { ShowDeputy(HcbbDeputy->ItemIndex()); }

void TfrmClientProperty::ShowDeputy(int index) {
  if (index < 0 || index >= static_cast<int>(deputies_.size())) return;
  const TDeputyInfo& d = deputies_[static_cast<std::size_t>(index)];
  IDictionary* dict = Dictionary();
  lblFund_acct->SetCaption(d.FundAccount);
  lblDeputy_name->SetCaption(d.DeputyName);
  lblDeputy_id_kind->SetCaption(TDictService::GetCaption(dict, "id_kind", d.IdKind));
  lblDeputy_id_no->SetCaption(d.IdNo);
  lblDeputy_rights->SetCaption(TDictService::GetFlagsCaption(dict, "deputy_rights", d.DeputyRights, true));
  lblend_date->SetCaption(std::to_string(d.EndDate));
  lblDeputy_phonecode->SetCaption(d.PhoneCode);
}

void TfrmClientProperty::LoadClientFile() {
  const TRCommonInfo info = ownerWindow_->GetCommonInfo();
  IBizPacker* p = ownerWindow_->GetBizPacker();
  BeginColumns(p, {{"op_branch_no", 'I'}, {"operator_no", 'S', 18}, {"user_type", 'S', 1},
                   {"op_password", 'S', 10}, {"op_station", 'S', 64}, {"op_entrust_way", 'S', 1},
                   {"function_id", 'I'}, {"menu_id", 'I'}, {"fund_account", 'S', 18}, {"client_id", 'S', 18},
                   {"branch_no", 'I'}});
  PackOperatorHeader(p, info, kClientFile);
  PackValue(p, "fund_account", fundAccount_);
  PackValue(p, "client_id", clientId_);
  PackValue(p, "branch_no", info.ClientBranchNo);
  EndColumns(p);
  if (ownerWindow_->SendRequest(kClientFile, info.SysID, true, false, 0) != 0) return;

  IBizUnpacker* r = ownerWindow_->GetBizUnpacker();
  r->First();
  IDictionary* dict = Dictionary();
  lbClientID->SetCaption(AnswerStr(r, "client_id"));
  const std::string fullName = AnswerStr(r, "full_name");
  if (rt::Trim(fullName).empty()) {
    lb2->SetCaption("客户名称:");
    lbFullName->SetCaption(AnswerStr(r, "client_name"));
  } else {
    lbFullName->SetCaption(fullName);
  }
  lbOrganFlag->SetCaption(TDictService::GetCaption(dict, "organ_flag", AnswerChar(r, "organ_flag")));
  lbStatus->SetCaption(TDictService::GetFlagsCaption(dict, "holder_status", AnswerStr(r, "client_status")));
  lbIdKind->SetCaption(TDictService::GetFlagsCaption(dict, "id_kind", AnswerStr(r, "id_kind")));
  lbIDNo->SetCaption(AnswerStr(r, "id_no"));
  lbIDBeginDate->SetCaption(AnswerStr(r, "id_begindate"));
  lbIDEndDate->SetCaption(AnswerStr(r, "id_enddate"));
}

void TfrmClientProperty::LoadImageModule() {
  if (imageModule_.Loaded()) return;
  const TRCommonInfo info = ownerWindow_->GetCommonInfo();
  const std::string file =
      sys::ResolveExisting(sys::SharedLibraryName(sys::JoinPath(info.AppDir, kImageModule)));
  if (!sys::FileExists(file)) return;
  if (!imageModule_.Load(file)) {
    ownerWindow_->MsgBox(std::string("载入") + kImageModuleName + "组件(" + kImageModuleName + ")失败!", kWarning,
                         MB_OK);
    return;
  }
  showClientImage_ = imageModule_.Function<ShowClientImageFn>("ShowClientImage");
  if (!showClientImage_) {
    ownerWindow_->MsgBox("读取图像显示接口失败!", kWarning, MB_OK);
    imageModule_.Unload();
    return;
  }
  freeClientImage_ = imageModule_.Function<FreeClientImageFn>("FreeClientImage");
  if (!freeClientImage_) {
    ownerWindow_->MsgBox("读取图像释放接口失败!", kWarning, MB_OK);
    showClientImage_ = nullptr;
    imageModule_.Unload();
    return;
  }

  imageInfo_ = info;
  const TRCommonInfo& c = imageInfo_;
  imageRecord_ = TImageCommonInfo{c.BranchNo,
                                  c.MenuId,
                                  c.LoginType,
                                  c.OperCode.c_str(),
                                  c.OperName.c_str(),
                                  c.Password.c_str(),
                                  c.InitDate,
                                  c.Mac.c_str(),
                                  c.OperatorKind,
                                  c.ClientInput,
                                  c.MainBranchNo,
                                  c.MainBranchName.c_str(),
                                  c.ClientBranchNo,
                                  c.Dictionary,
                                  c.BusinessList,
                                  c.BranchList,
                                  c.Functions,
                                  c.FundAccount.c_str(),
                                  c.ClientId.c_str(),
                                  c.AppDir.c_str(),
                                  c.SysID,
                                  c.ClientSysNode,
                                  c.OperNodeID,
                                  c.AssetProp};
  showClientImage_(ownerWindow_->Handle(), &imageRecord_, rzpFile->Handle(), clientId_.c_str());
}

void TfrmClientProperty::FreeImageModule() {
  if (!imageModule_.Loaded()) return;
  if (freeClientImage_) freeClientImage_();
  freeClientImage_ = nullptr;
  showClientImage_ = nullptr;
  imageModule_.Unload();
}

void TfrmClientProperty::hbtOKClick(TComponent*) { Close(); }

TCustomForm* CreateClientPropertyViewer(TBusiForm* owner, char page) {
  TfrmClientProperty* viewer = CreateModuleForm<TfrmClientProperty>(owner);
  viewer->SetPageSelector(page);
  return viewer;
}
