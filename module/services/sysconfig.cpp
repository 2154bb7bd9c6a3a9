#include "services/sysconfig.h"

#include "frame/busiform.h"
#include "frame/utils.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "services/packing.h"

const TSysConfigItem SysConfigItems[9] = {
    {cfgRiskLevelCheck, 'C', false, "0"},       {cfgStatusFIsNormal, 'C', true, "0"},
    {cfgAccountLength, 'I', false, "0"},        {cfgCounterServiceName, 'S', false, "全务台"},
    {cfgCrossBranchByRight, 'C', false, "0"},   {cfgIdCardRequired, 'C', false, "0"},
    {cfgEntrustSwitch, 'C', false, "0"},        {cfgLongInfoSwitch, 'C', false, "0"},
    {cfgLongInfoKinds, 'C', false, " "},
};

const TSysConfigItem& SysConfigItem(int configNo) {
  for (const TSysConfigItem& item : SysConfigItems)
    if (item.ConfigNo == configNo) return item;
  throw rt::Exception("no configuration item " + std::to_string(configNo));
}

char SysConfigDefaultChar(int configNo) { return SysConfigItem(configNo).Default[0]; }
std::int32_t SysConfigDefaultInt(int configNo) { return rt::StrToIntDef(SysConfigItem(configNo).Default, 0); }
std::string SysConfigDefaultStr(int configNo) { return SysConfigItem(configNo).Default; }

TConfigRead ReadSysConfig(TBusiForm* form, int configNo, const std::string& column, int branchNo,
                          rt::Variant& value) {
  const TRCommonInfo info = form->GetCommonInfo();
  if (branchNo == 0) branchNo = info.BranchNo;
  IBizPacker* p = form->GetBizPacker();
  BeginColumns(p, {{"op_branch_no", 'I'}, {"operator_no", 'S', 18}, {"op_password", 'S', 10},
                   {"op_station", 'S', 64}, {"op_entrust_way", 'S', 1}, {"function_id", 'I'},
                   {"branch_no", 'I'}, {"config_no", 'I'}});
  PackOperatorHeader(p, info, 110006);
  PackValue(p, "branch_no", branchNo);
  PackValue(p, "config_no", configNo);
  EndColumns(p);
  if (form->SendRequest(110006, info.SysID, true, false, 0) != 0) return TConfigRead::Failed;

  IBizUnpacker* r = form->GetBizUnpacker();
  auto take = [&] { value = AnswerValue(r, column).value_or(rt::Variant(std::string())); };
  r->First();
  if (r->RowCount() == 1) {
    take();
    return TConfigRead::Found;
  }
  bool found = false;
  for (; !r->Eof(); r->Next()) {
    if (AnswerInt(r, "branch_no") != branchNo) continue;
    take();
    found = true;
  }
  return found ? TConfigRead::Found : TConfigRead::NotFound;
}

bool TSysConfigList::GetCharConfig(int configNo, char& value, int branchNo) {
  rt::Variant v;
  if (ReadSysConfig(owner_, configNo, "char_config", branchNo, v) != TConfigRead::Found) return false;
  value = CharOf(v);
  return true;
}

bool TSysConfigList::GetIntConfig(int configNo, std::int32_t& value, int branchNo) {
  rt::Variant v;
  if (ReadSysConfig(owner_, configNo, "int_config", branchNo, v) != TConfigRead::Found) return false;
  value = IntOf(v);
  return true;
}

bool TSysConfigList::GetStrConfig(int configNo, std::string& value, int branchNo) {
  rt::Variant v;
  if (ReadSysConfig(owner_, configNo, "str_config", branchNo, v) != TConfigRead::Found) return false;
  value = VarToStrZ(v);
  return true;
}

int TSysConfigList::GetAccountLength() {
  std::int32_t length = SysConfigDefaultInt(cfgAccountLength);
  GetIntConfig(cfgAccountLength, length);
  return length;
}
