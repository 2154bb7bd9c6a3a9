#include "services/pubbusifunc.h"

#include <algorithm>

#include "frame/busiform.h"
#include "frame/hostservices.h"
#include "frame/utils.h"
#include "runtime/date.h"
#include "services/packing.h"

void GetSysnodeVersion(TBusiForm* form, int branchNo, char assetProp, std::string& version) {
  version.clear();
  const TRCommonInfo info = form->GetCommonInfo();
  IBizPacker* p = form->GetBizPacker();
  BeginColumns(p, {{"branch_no", 'I'}, {"fund_account", 'S', 18}, {"asset_prop", 'S', 1}});
  PackValue(p, "branch_no", branchNo);
  PackValue(p, "asset_prop", CharText(assetProp));
  PackValue(p, "fund_account", "");
  EndColumns(p);
  if (form->SendRequest(144067, info.SysID, true, false, 5000) != 0) return;
  IBizUnpacker* r = form->GetBizUnpacker();
  r->First();
  version = AnswerStr(r, "sysnode_version");
}

int CheckRiskLevel(TBusiForm* form, char paperType, char organFlag, int corpRiskLevel, int endDate) {
  const TRCommonInfo info = form->GetCommonInfo();
  if (info.MenuId == kMenuWithoutClientChecks) return rlValid;
  IBizPacker* p = form->GetBizPacker();
  BeginColumns(p, {{"op_branch_no", 'I'}, {"operator_no", 'S', 18}, {"user_type", 'S', 1},
                   {"op_password", 'S', 15}, {"op_station", 'S', 64}, {"op_entrust_way", 'S', 1},
                   {"menu_id", 'I'}, {"function_id", 'I'}, {"paper_type", 'S', 1}, {"organ_flag", 'S', 1},
                   {"corp_risk_level", 'I'}});
  PackOperatorHeader(p, info, 148024);
  PackValue(p, "paper_type", CharText(paperType));
  PackValue(p, "organ_flag", CharText(organFlag));
  PackValue(p, "corp_risk_level", corpRiskLevel);
  EndColumns(p);
  if (form->SendRequest(148024, info.SysID, true, false, 0) != 0) return rlValid;
  IBizUnpacker* r = form->GetBizUnpacker();
  r->First();
  if (r->Eof()) return rlValid;
  const int advanceMonth = AnswerInt(r, "advance_month");

  const auto show = [&](const std::string& text) { form->MsgBox(text, "提示", 48); };
  // An end date that is no calendar date (a month above 12, say) is no rating
  // either: it gives the never-rated result instead of a conversion error
  // escaping into the window's validation.
  const std::optional<rt::TDate> end = DateOf(endDate);
  if (endDate < 1 || !end) {
    show("该客户未进行风险评级");
    return rlNotRated;
  }
  const auto expiry = [&](const char* closing) {
    show("客户风险等级：" + TDictService::GetCaptionOfInt(info.Dictionary, "corp_risk_level", corpRiskLevel) + "\n" +
         "客户风险等级到期日期 " + std::to_string(endDate) + "\r\n" + closing);
  };
  const int today = CurrentDateInt();
  if (today >= endDate) {
    expiry("该客户风险等级已到期");
    return rlExpired;
  }
  // More months ahead than lie between year 1 and the end date warn from any day.
  const int months = std::clamp(advanceMonth, -1200000, (endDate / 10000 - 1) * 12);
  const int warnFrom = DateToInt(rt::IncMonth(*end, -months));
  if (today >= warnFrom) {
    expiry("该客户风险等级即将到期");
    return rlExpiring;
  }
  return rlValid;
}

void ShowAckNotice(TBusiForm* form, const std::string& clientId, int code) {
  // The host lends the object by name; the module never takes an object's
  // address from the process environment.
  auto* notice = dynamic_cast<IAckNotice*>(form->GetService("QD_ACKNOTICE"));
  if (!notice) return;
  if (!notice->Enabled()) return;
  notice->SetOwnerForm(form);
  notice->Clear();
  notice->ShowNotice(form, clientId, code);
}
