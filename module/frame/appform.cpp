#include "frame/appform.h"

#include "forms/application.h"
#include "frame/resources.h"
#include "frame/utils.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"

TAppForm::TAppForm(TComponent* owner) : TBizFormBase(owner) { Channel = 3; }

TAppForm::~TAppForm() {
  // The pooled objects go back in this order, each that was taken.
  if (IObjectPool* pool = pool_) {
    if (w4Packer_) pool->ReturnObject(w4Packer_);
    if (w4Unpacker_) pool->ReturnObject(w4Unpacker_);
    if (bizPacker_) pool->ReturnObject(bizPacker_);
    if (bizUnpacker_) pool->ReturnObject(bizUnpacker_);
  }
  if (helpRegistered_) WithdrawCommand(HelpCommandId);
}

void TAppForm::OnBizInit() {
  TBizFormBase::OnBizInit();
  InitBizForm();
}

void TAppForm::InitBizForm() { InitCommonInfo(); }

IHostService* TAppForm::GetService(const std::string& name) {
  IBizServices* services = GetBizServices();
  return services ? services->GetService(name) : nullptr;
}

template <typename T>
T* TAppForm::Borrow(T*& slot, const char* className) {
  if (slot) return slot;
  IObjectPool* pool = GetObjectPool();
  if (!pool) return nullptr;
  IPooledObject* o = pool->BorrowObject(className);
  if (!o) return nullptr;
  slot = dynamic_cast<T*>(o);
  if (!slot) pool->ReturnObject(o);
  return slot;
}

IObjectPool* TAppForm::GetObjectPool() {
  if (!pool_) pool_ = dynamic_cast<IObjectPool*>(GetService("ObjectPool"));
  return pool_;
}

ICommChannel* TAppForm::GetW4Comm() {
  if (!w4Comm_) w4Comm_ = dynamic_cast<ICommChannel*>(GetService("W4Comm"));
  return w4Comm_;
}

IW4Packer* TAppForm::GetW4Packer() { return Borrow(w4Packer_, "TW4CommDataPacker"); }
IW4Unpacker* TAppForm::GetW4Unpacker() { return Borrow(w4Unpacker_, "TW4CommDataUnpacker"); }
IBizPacker* TAppForm::GetBizPacker() { return Borrow(bizPacker_, "TBiz2Packer"); }
IBizUnpacker* TAppForm::GetBizUnpacker() { return Borrow(bizUnpacker_, "TBiz2Unpacker"); }

// Channel 3 is the middleware channel: the W4 objects.
ICommChannel* TAppForm::GetComm() {
  if (!comm_ && Channel == 3) comm_ = GetW4Comm();
  return comm_;
}

IW4Packer* TAppForm::GetCommPacker() {
  if (!commPacker_ && Channel == 3) commPacker_ = GetW4Packer();
  return commPacker_;
}

IW4Unpacker* TAppForm::GetCommUnpacker() {
  if (!commUnpacker_ && Channel == 3) commUnpacker_ = GetW4Unpacker();
  return commUnpacker_;
}

IKeyValueService* TAppForm::GetPersonalData() { return dynamic_cast<IKeyValueService*>(GetService("PersonalData")); }
IDictionary* TAppForm::GetDictionary() { return dynamic_cast<IDictionary*>(GetService("Dictionary")); }
IBranchList* TAppForm::GetBranchList() { return dynamic_cast<IBranchList*>(GetService("BranchList")); }
IBusinessList* TAppForm::GetBusinessList() { return dynamic_cast<IBusinessList*>(GetService("BusinessList")); }
IFunctionList* TAppForm::GetFunctions() { return dynamic_cast<IFunctionList*>(GetService("Functions")); }

int TAppForm::MsgBox(const std::string& text, const std::string& caption, int flags) {
  return Application().MessageBox(text, caption, flags);
}

void TAppForm::OpenBizLayoutFormById(int id, ILayoutForm*& layout) {
  layout = nullptr;
  if (auto* open = dynamic_cast<IOpenLayoutService*>(GetService("OpenBizLayOutFormByID")))
    open->OpenLayoutById(id, layout);
}

std::string TAppForm::PersonalText(const std::string& key) {
  IKeyValueService* pd = GetPersonalData();
  if (!pd) return {};
  try {
    return pd->ReadValue(key).ToStr();
  } catch (const std::exception&) {
    return {};
  }
}

void TAppForm::InitCommonInfo() {
  auto number = [](const std::string& s) { return rt::StrToIntDef(rt::Trim(s), 0); };
  TRCommonInfo& c = CommonInfo;
  c.BranchNo = number(PersonalText("BranchNo"));
  // The menu id is the layout window's name from its second character on.
  std::string layoutName;
  if (ILayoutForm* layout = GetLayoutForm())
    if (TCustomForm* lf = layout->GetForm()) layoutName = lf->Name();
  c.MenuId = layoutName.size() > 1 ? rt::StrToIntDef(layoutName.substr(1), 0) : 0;
  MenuIdCopy = c.MenuId;
  c.OperCode = PersonalText("OperCode");
  c.OperName = PersonalText("OperName");
  c.Password = PersonalText("Password");
  c.InitDate = number(PersonalText("InitDate"));
  c.Mac = PersonalText("mac");
  std::string kind = PersonalText("OperatorKind");
  c.OperatorKind = kind.empty() ? '0' : kind[0];
  std::string input = PersonalText("ClientInput");
  c.ClientInput = input.empty() ? '0' : input[0];
  c.MainBranchNo = number(PersonalText("MainBranchNo"));
  c.Dictionary = GetDictionary();
  c.BusinessList = GetBusinessList();
  c.BranchList = GetBranchList();
  c.Functions = GetFunctions();
  std::string login = PersonalText("LoginType");
  c.LoginType = login.empty() ? '1' : login[0];
  c.AppDir.clear();
  if (auto* nv = dynamic_cast<IKeyValueService*>(GetService("NamedVar"))) {
    try {
      c.AppDir = nv->ReadValue("AppDir").ToStr();
    } catch (const std::exception&) {
    }
  }
  c.SysID = number(PersonalText("SysID"));
  c.OperNodeID = number(PersonalText("OperNodeID"));
  c.MainBranchName = PersonalText("MainBranchName");
  HelpCommandId = c.MenuId;
  RegisterHotKey(c.MenuId, VK_F1, 2);
  helpRegistered_ = true;
}

void TAppForm::OnHotKey(int commandId) {
  TBizFormBase::OnHotKey(commandId);
  if (commandId == HelpCommandId)
    if (auto* help = dynamic_cast<IOnlineHelp*>(GetService("OnLineHelp"))) help->ShowHelp(CommonInfo.MenuId, nullptr);
}

void TAppForm::OnActivatePage() {
  TBizFormBase::OnActivatePage();
  std::string input = PersonalText("ClientInput");
  char mode = FirstChar(input);
  if (auto* ui = dynamic_cast<IUIManage*>(GetService("UIManage"))) {
    ui->SetInputMode(mode, CommonInfo.Dictionary);
    ui->ApplyToForm(nullptr);
  }
}

rt::Variant TAppForm::GetProperty(const std::string& n) const {
  // The common record can be inspected, the password never.
  const TRCommonInfo& c = CommonInfo;
  if (n == "BranchNo") return c.BranchNo;
  if (n == "MenuId") return c.MenuId;
  if (n == "LoginType") return std::string(1, c.LoginType);
  if (n == "OperCode") return c.OperCode;
  if (n == "OperName") return c.OperName;
  if (n == "InitDate") return c.InitDate;
  if (n == "Mac") return c.Mac;
  if (n == "OperatorKind") return std::string(1, c.OperatorKind);
  if (n == "ClientInput") return std::string(1, c.ClientInput);
  if (n == "MainBranchNo") return c.MainBranchNo;
  if (n == "MainBranchName") return c.MainBranchName;
  if (n == "ClientBranchNo") return c.ClientBranchNo;
  if (n == "FundAccount") return c.FundAccount;
  if (n == "ClientId") return c.ClientId;
  if (n == "AppDir") return c.AppDir;
  if (n == "SysID") return c.SysID;
  if (n == "ClientSysNode") return c.ClientSysNode;
  if (n == "OperNodeID") return c.OperNodeID;
  if (n == "HasDictionary") return c.Dictionary != nullptr;
  if (n == "HasBranchList") return c.BranchList != nullptr;
  if (n == "HasBusinessList") return c.BusinessList != nullptr;
  if (n == "HasFunctions") return c.Functions != nullptr;
  if (n == "HelpCommandId") return HelpCommandId;
  if (n == "Channel") return static_cast<int>(Channel);
  return TBizFormBase::GetProperty(n);
}

void TAppForm::DescribeProperties(TPropertyList& out) const {
  TBizFormBase::DescribeProperties(out);
  const TRCommonInfo& c = CommonInfo;
  out.emplace_back("MenuId", c.MenuId);
  out.emplace_back("BranchNo", c.BranchNo);
  out.emplace_back("OperCode", c.OperCode);
  out.emplace_back("SysID", c.SysID);
}
