#include "services/sysarg.h"

#include "frame/busiform.h"
#include "services/packing.h"

TSysArg::TSysArg(TBusiForm* owner) : owner_(owner), info_(new TSysArgInfo) {}

TSysArg::~TSysArg() { delete info_; }

TSysArgInfo* TSysArg::GetSysArg() {
  *info_ = TSysArgInfo{};
  const TRCommonInfo info = owner_->GetCommonInfo();
  IBizPacker* p = owner_->GetBizPacker();
  BeginColumns(p, {{"op_branch_no", 'I'}, {"operator_no", 'S', 32}, {"op_password", 'S', 32},
                   {"op_station", 'S', 32}, {"op_entrust_way", 'S', 1}, {"function_id", 'I'}});
  PackOperatorHeader(p, info, 110002);
  EndColumns(p);
  if (owner_->SendRequest(110002, info.SysID, true, false, 0) != 0) return info_;

  IBizUnpacker* r = owner_->GetBizUnpacker();
  r->First();
  if (r->Eof()) return info_;
  TSysArgInfo& a = *info_;
  a.branch_no = AnswerInt(r, "branch_no");
  a.company_no = AnswerInt(r, "company_no");
  a.company_name = FitField(AnswerStr(r, "company_name"), TSysArgInfo::CompanyNameWidth);
  a.branch_name = FitField(AnswerStr(r, "branch_name"), TSysArgInfo::BranchNameWidth);
  a.init_date = AnswerInt(r, "init_date");
  a.system_name = FitField(AnswerStr(r, "system_name"), TSysArgInfo::SystemNameWidth);
  a.sys_status = AnswerChar(r, "sys_status");
  a.user_id = FitField(AnswerStr(r, "user_id"), TSysArgInfo::UserIdWidth);
  return info_;
}
