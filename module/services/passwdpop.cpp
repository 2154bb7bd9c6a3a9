#include "services/passwdpop.h"

#include <memory>

#include "forms/stdctrls.h"
#include "frame/busiform.h"
#include "frame/hostservices.h"
#include "frame/resources.h"
#include "frame/utils.h"
#include "runtime/strings.h"
#include "services/clientinfo.h"
#include "services/fund.h"
#include "services/idcardreader.h"
#include "services/openscan.h"
#include "services/packing.h"
#include "services/qpass.h"
#include "services/sysconfig.h"

namespace {

TQPassResult result;
TQPassState state;

constexpr const char* kWarning = "警告";

int Warn(const std::string& text) { return MsgBox(text, kWarning, MB_ICONEXCLAMATION); }

bool IsPasswordMenu(int menuId) {
  return menuId == 140216 || menuId == 140217 || menuId == 140901 || menuId == 140902;
}

bool Blank(char c) { return c == '\0' || c == ' '; }

// The kind of password the "Functions" service gives for the function, asked
// for the window's client branch, else for `branch`.
char FunctionPasswordKind(TBusiForm* form, int functionId, int branch) {
  const TRCommonInfo info = form->GetCommonInfo();
  int branchNo = info.ClientBranchNo;
  if (branchNo == 0 && branch != 0) branchNo = branch;
  return TFunctionService::GetPasswordKind(info.Functions, functionId, info.OperCode, branchNo);
}

// A one-character item read while the kept copy is blank: only an answer of
// the back end is kept, so that a failed request is asked again next time and
// this check takes the item's default.
char KeptCharItem(TBusiForm* form, int configNo, char& kept) {
  if (!Blank(kept)) return kept;
  rt::Variant v;
  switch (ReadSysConfig(form, configNo, "char_config", 0, v)) {
    case TConfigRead::Found: {
      const char c = CharOf(v);
      if (!Blank(c)) kept = c;
      return Blank(c) ? SysConfigDefaultChar(configNo) : c;
    }
    case TConfigRead::NotFound: kept = SysConfigDefaultChar(configNo); return kept;
    case TConfigRead::Failed: break;
  }
  return SysConfigDefaultChar(configNo);
}

const std::string& CounterServiceName(TBusiForm* form) {
  if (!state.CounterServiceName.empty()) return state.CounterServiceName;
  rt::Variant v;
  switch (ReadSysConfig(form, cfgCounterServiceName, "str_config", 0, v)) {
    case TConfigRead::Found: {
      const std::string name = VarToStrZ(v);
      state.CounterServiceName = rt::Trim(name).empty() ? SysConfigDefaultStr(cfgCounterServiceName) : name;
      return state.CounterServiceName;
    }
    case TConfigRead::NotFound:
      state.CounterServiceName = SysConfigDefaultStr(cfgCounterServiceName);
      return state.CounterServiceName;
    case TConfigRead::Failed: break;
  }
  static const std::string fallback = SysConfigDefaultStr(cfgCounterServiceName);
  return fallback;
}

using TDialogPtr = std::unique_ptr<TframeQPASS, void (*)(TframeQPASS*)>;
TDialogPtr CreateDialog(TBusiForm* form) {
  return TDialogPtr(CreateModuleForm<TframeQPASS>(form), [](TframeQPASS* f) { TComponent::Free(f); });
}

}  // namespace

TQPassResult& QPassResult() { return result; }
TQPassState& QPassState() { return state; }

void ResetQPassState() {
  result = TQPassResult{};
  state = TQPassState{};
}

bool CheckCardAccount(TBusiForm* form, TQd08IDEdit* accountEdit, TFund* fund) {
  if (!accountEdit || accountEdit->InputKind() != 6) return true;
  if (!fund) return false;
  return UploadIdCardInfo(form, accountEdit, fund->AccountInfo.client_id) &&
         fund->GetAccountInfo(fund->FundAccount, true) && fund->FillSubAccounts(accountEdit, fund->AccountInfo.client_id);
}

bool CheckCrossBranchBusiness(TBusiForm* form, TQd08IDEdit* accountEdit, int functionId, TFund* fund,
                              const std::string& accountText, int branch) {
  TQPassState& st = state;
  st.OrganCode.clear();
  st.BusinessLicence.clear();
  result.MenuId = form->GetCommonInfo().MenuId;
  result.PasswordKind = ' ';
  // Nothing of an earlier client's verification outlives the start of this one.
  result.PasswordText.clear();
  result.Cancelled = 0;
  st.NewPhoto = false;
  st.PhotoOk = false;
  TDialogPtr dialog = CreateDialog(form);
  TClientInfo client(form);
  TSysConfigList config(form);

  // The fund account and the client's branch.
  std::string fundAccount;
  int clientBranch = 0;
  if (accountEdit && fund) {
    const int kind = accountEdit->InputKind();
    if (kind == 6 || kind == 5) {
      // The edit settled on one of the client's fund accounts.
      const std::string account =
          accountEdit->SubAccount().empty() ? rt::Trim(accountEdit->Text()) : accountEdit->SubAccount();
      if (!fund->LocateAccount('1', accountEdit->ExchangeType, " ", account, true)) return false;
    }
    fundAccount = fund->FundAccount;
    clientBranch = fund->AccountInfo.branch_no;
  } else {
    fundAccount = rt::Trim(accountText);
    if (branch != 0) {
      clientBranch = branch;
    } else if (!fundAccount.empty()) {
      TFund located(form);
      located.LocateAccount('1', "1", " ", fundAccount, true);
      clientBranch = located.AccountInfo.branch_no;
    }
  }
  if (fundAccount.empty()) {
    Warn("未取到客户资产账号，不允许操作！");
    return false;
  }

  // Clients of the operator's own branches.
  const std::string ownBranches = "," + TBranchService::GetBranchNoList(form->GetCommonInfo().BranchList) + ",";
  if (ownBranches.find("," + std::to_string(clientBranch) + ",") != std::string::npos) return true;

  const std::string name = CounterServiceName(form);
  const int operatorBranch = form->GetCommonInfo().BranchNo;
  if (KeptCharItem(form, cfgCrossBranchByRight, st.CrossBranchByRight) == '1') {
    const bool allowed = dialog->HasCounterRight(operatorBranch);
    if (!allowed) Warn("该操作员没有" + name + "权限！");
    return allowed;
  }
  const char idCardRequired = KeptCharItem(form, cfgIdCardRequired, st.IdCardRequired);

  st.PasswordMenu = false;
  st.CrossBranchMode = true;
  st.FunctionNeedsPassword = true;
  st.IsInstitution = false;
  st.RequiredKind = FunctionPasswordKind(form, functionId, branch);
  if (idCardRequired == '1') {
    st.RequiredKind = '2';
  } else if (st.RequiredKind == '0') {
    st.RequiredKind = '2';
    st.FunctionNeedsPassword = false;
  }
  dialog->IdCardRequired = idCardRequired;

  if (accountEdit && rt::Trim(accountEdit->CardData.IdNo).size() == 18) dialog->TakeEditCard(accountEdit->CardData);

  if (!client.GetClientInfo(fundAccount, "", false, false, false)) {
    Warn("客户信息获取失败！");
    return false;
  }
  if (client.organ_flag == '1' || client.organ_flag == '3') {
    st.IsInstitution = true;
    if (client.GetOrganInfo(fundAccount, "", true)) {
      st.OrganCode = client.OrganInfo.organ_code;
      st.BusinessLicence = client.OrganInfo.business_licence;
    }
  }
  st.PhotoOk = dialog->NeedsNoPhoto(client.organ_flag);
  st.CheckedClientId = client.client_id;
  const bool agreement = dialog->CheckAgreement();

  if (IsPasswordMenu(form->GetCommonInfo().MenuId)) {
    st.PasswordMenu = true;
    if (!st.IsInstitution && client.id_kind != '0') {
      MsgBox("个人户非身份证开户，密码类菜单不允许" + name + "！", "提示", MB_ICONASTERISK);
      return false;
    }
  }
  if (!dialog->IsCrossBranchFunction(functionId)) {
    Warn("该业务[function_id:" + std::to_string(functionId) + "]不允许" + name + "！");
    return false;
  }
  if (!dialog->CheckMenuFunctions()) {
    Warn("该菜单下存在未启用" + name + "的功能:" + "\n\r" + st.UnavailableFunctions);
    return false;
  }
  if (!dialog->IsSameZone(clientBranch)) {
    Warn("客户与操作员所属营业部不在一个区域，不允许" + name + "！");
    return false;
  }
  if (!agreement) {
    Warn("未启用通办密码框校验，不允许通办！");
    return false;
  }
  if (!dialog->HasCounterRight(operatorBranch)) {
    Warn("该操作员没有" + name + "权限！");
    return false;
  }
  if (!dialog->Fund()->GetAccountInfo(fundAccount, true)) return false;
  if (TframeQPASS::IsClientBarred(dialog->Fund()->AccountInfo.restriction)) {
    Warn("该客户禁止" + name + "！");
    return false;
  }

  TOpenScanList* images = dialog->CreateImageList();
  dialog->CacheId.clear();
  if (!images->GetImageCacheId(client.client_id, dialog->CacheId)) return false;
  images->SetClientContext(dialog->CacheId, client.client_id, operatorBranch);

  st.PhotoImageNo = client.organ_flag == '0' ? "80" : "81";
  st.CheckedClientId = client.client_id;
  st.CheckedFundAccount = fundAccount;
  dialog->SetClient(client.client_id, client.branch_no, client.full_name, client.id_kind,
                    client.id_kind == '0' ? IdNo15To18(client.id_no) : client.id_no);
  dialog->ShowModal();
  // Cancel ends the verification unpassed, whatever was proven before it.
  return result.CheckResult == '0' && st.PhotoOk && result.Cancelled == 0;
}

void VerifyClientPassword(TBusiForm* form, int functionId, const std::string& clientId,
                          const std::string& fundAccount, int branch, const std::string& text, TQPassResult& out) {
  TQPassState& st = state;
  st.CrossBranchMode = false;
  st.RequiredKind = FunctionPasswordKind(form, functionId, branch);
  const int menuId = form->GetCommonInfo().MenuId;
  if (menuId != result.MenuId) result.PasswordKind = ' ';

  // What the identity dialog verified stands for the same menu and kind, and
  // only for the client and fund account it verified.
  const bool sameClient = rt::Trim(clientId) == rt::Trim(st.CheckedClientId) &&
                          rt::Trim(fundAccount) == rt::Trim(st.CheckedFundAccount);
  if (st.RequiredKind == result.PasswordKind && st.RequiredKind != '0' && sameClient) {
    out = result;
    return;
  }

  // Reset, the result no longer holds what the identity dialog verified.
  result.PasswordKind = ' ';
  result.PasswordText.clear();
  result.CheckResult = '1';
  result.NoPasswordRight = '1';
  result.Cancelled = 0;
  if (st.RequiredKind == '0') {
    result.CheckResult = '2';
    out = result;
    return;
  }

  st.CheckedClientId = clientId;
  st.CheckedFundAccount = fundAccount;
  TDialogPtr dialog = CreateDialog(form);
  dialog->SetPasswordOnlyLayout();
  std::string caption = "请输资产账号" + fundAccount;
  if (menuId == 142702) caption += " " + text;
  switch (st.RequiredKind) {
    case '1': caption += "的资金密码:  "; break;
    case '2': caption += "的交易密码:  "; break;
    case '3': caption += "的查询密码:  "; break;
    default: break;
  }
  dialog->SetCaption(caption);
  dialog->ShowModal();
  dialog.reset();
  out = result;
}
