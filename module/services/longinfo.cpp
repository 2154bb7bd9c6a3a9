#include "services/longinfo.h"

#include <cstdlib>
#include <memory>

#include "forms/stdctrls.h"
#include "frame/busiform.h"
#include "frame/hostservices.h"
#include "frame/resources.h"
#include "runtime/strings.h"
#include "services/packing.h"
#include "services/pubbusifunc.h"
#include "services/sysconfig.h"
#include "system/clock.h"

namespace {

// The process-wide copies of items 5185 (the zero character until a value was
// read) and 5186.
char longInfoSwitch = '\0';
char longInfoKinds = ' ';

constexpr int kMaxConfirmAgeDays = 1000;

}  // namespace

bool GetSysConfigChar(TBusiForm* form, int configNo, char& value, int branchNo) {
  return TSysConfigList(form).GetCharConfig(configNo, value, branchNo);
}

void ResetClientLongInfoSettings() {
  longInfoSwitch = '\0';
  longInfoKinds = ' ';
}

void ShowClientLongInfo(TBusiForm* form, const std::string& clientId) {
  if (form->GetCommonInfo().MenuId == kMenuWithoutClientChecks || rt::Trim(clientId).empty()) return;
  if (longInfoSwitch == '\0') {
    // Only an answer of the back end is kept: after a failed request the next
    // client asks again. An empty value stays unread as well.
    rt::Variant v;
    switch (ReadSysConfig(form, cfgLongInfoSwitch, "char_config", 0, v)) {
      case TConfigRead::Found: longInfoSwitch = CharOf(v); break;
      case TConfigRead::NotFound: longInfoSwitch = SysConfigDefaultChar(cfgLongInfoSwitch); break;
      case TConfigRead::Failed: break;
    }
  }
  char kinds = SysConfigDefaultChar(cfgLongInfoKinds);
  GetSysConfigChar(form, cfgLongInfoKinds, kinds);
  longInfoKinds = kinds;
  if (longInfoSwitch != '1' && rt::Trim(std::string(1, longInfoKinds)).empty()) return;

  TClientLongInfo info(form);
  info.client_id = clientId;
  if (!info.GetLongInfo() || !info.NeedsShow()) return;
  std::unique_ptr<TfrmLongInfo, void (*)(TfrmLongInfo*)> window(CreateModuleForm<TfrmLongInfo>(form),
                                                                [](TfrmLongInfo* f) { TComponent::Free(f); });
  window->SetLongInfo(&info);
  window->ShowModal();
}

bool TClientLongInfo::GetLongInfo() {
  const TRCommonInfo info = owner_->GetCommonInfo();
  IBizPacker* p = owner_->GetBizPacker();
  BeginColumns(p, {{"op_branch_no", 'I'}, {"operator_no", 'S', 18}, {"user_type", 'S', 1},
                   {"op_password", 'S', 15}, {"op_station", 'S', 64}, {"op_entrust_way", 'S', 1},
                   {"menu_id", 'I'}, {"function_id", 'I'}, {"branch_no", 'I'}, {"fund_account", 'S', 18},
                   {"client_id", 'S', 18}});
  PackOperatorHeader(p, info, 143302);
  PackValue(p, "fund_account", " ");
  PackValue(p, "client_id", client_id);
  PackValue(p, "branch_no", info.ClientBranchNo);
  EndColumns(p);
  // An error answer is no information either (its rows are the error's own).
  if (owner_->SendRequest(143302, info.SysID, false, false, 0) != 0) return false;
  IBizUnpacker* r = owner_->GetBizUnpacker();
  if (r->Status() != 0) return false;
  for (r->First(); !r->Eof(); r->Next()) {
    client_name = AnswerStr(r, "client_name");
    full_name = AnswerStr(r, "full_name");
    client_gender = AnswerChar(r, "client_gender");
    id_kind = AnswerChar(r, "id_kind");
    id_no = AnswerStr(r, "id_no");
    id_enddate = AnswerInt(r, "id_enddate");
    confirm_date = AnswerInt(r, "confirm_date");
    account_data = AnswerStr(r, "account_data");
    home_tel = AnswerStr(r, "home_tel");
    mobile_tel = AnswerStr(r, "mobile_tel");
    address = AnswerStr(r, "address");
  }
  return true;
}

bool TClientLongInfo::NeedsUpdate() const {
  const rt::TDate today = sys::Today();
  const rt::TDate confirmed = DateOf(confirm_date).value_or(today);
  return std::llabs(rt::DaysBetween(confirmed, today)) > kMaxConfirmAgeDays;
}

bool TClientLongInfo::NeedsShow() const { return !rt::Trim(account_data).empty() || NeedsUpdate(); }

// ---- the window

void TfrmLongInfo::DeclareLayout(THandlerTable& t) {
  t.Field("hedclient_id", hedclient_id);
  t.Field("lblCustName", lblCustName);
  t.Field("lblClientGender", lblClientGender);
  t.Field("lblIdKind", lblIdKind);
  t.Field("lblIDNo", lblIDNo);
  t.Field("lblIDEndDate", lblIDEndDate);
  t.Field("lblUpdateDate", lblUpdateDate);
  t.Field("lblTIps", lblTIps);
  t.Field("lblAddress", lblAddress);
  t.Field("lblMobile", lblMobile);
  t.Field("lblHomeTel", lblHomeTel);
  t.Field("lstAccountData", lstAccountData);
  t.Field("hbtCancel", hbtCancel);
  t.On("FormShow", this, &TfrmLongInfo::FormShow);
  t.On("hbtCancelClick", this, &TfrmLongInfo::hbtCancelClick);
}


TBusiForm* TfrmLongInfo::OwnerWindow() const {
  if (info_ && info_->OwnerForm()) return info_->OwnerForm();
  return dynamic_cast<TBusiForm*>(Owner());
}

void TfrmLongInfo::FormShow(TComponent*) {
  ClearInfo();
  ShowInfo();
}

void TfrmLongInfo::ClearInfo() {
  for (TLabel* l : {lblCustName, lblClientGender, lblIdKind, lblIDNo, lblIDEndDate, lblUpdateDate, lblAddress,
                    lblMobile, lblHomeTel})
    l->SetCaption("");
  lblTIps->SetVisible(false);
  lstAccountData->ClearItems();
}

void TfrmLongInfo::ShowInfo() {
  if (!info_ || info_->client_id.empty()) return;
  ClearInfo();
  TBusiForm* window = OwnerWindow();
  IDictionary* dict = window ? window->GetCommonInfo().Dictionary : nullptr;
  const TClientLongInfo& i = *info_;
  hedclient_id->SetText(i.client_id);
  lblCustName->SetCaption(i.client_name);
  lblClientGender->SetCaption(TDictService::GetCaptionOfText(dict, "client_gender", CharText(i.client_gender)));
  lblIdKind->SetCaption(TDictService::GetCaptionOfText(dict, "id_kind", CharText(i.id_kind)));
  lblIDNo->SetCaption(i.id_no);
  lblIDEndDate->SetCaption(std::to_string(i.id_enddate));
  lblUpdateDate->SetCaption(std::to_string(i.confirm_date));
  lblAddress->SetCaption(i.address);
  lblMobile->SetCaption(i.mobile_tel);
  lblHomeTel->SetCaption(i.home_tel);
  lblTIps->SetVisible(i.NeedsUpdate());
  // One item per paperwork code, a whole (UTF-8) character each; blanks are
  // no codes.
  const std::string& codes = i.account_data;
  for (std::size_t at = 0; at < codes.size();) {
    const unsigned char lead = static_cast<unsigned char>(codes[at]);
    const std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    const std::string code = codes.substr(at, n);
    at += n;
    if (rt::Trim(code).empty()) continue;
    lstAccountData->Items.Add(code + "|" + TDictService::GetCaptionOfText(dict, "account_data", code));
  }
}

void TfrmLongInfo::hbtCancelClick(TComponent*) { Close(); }
