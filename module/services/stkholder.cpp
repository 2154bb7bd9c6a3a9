/*
 * Asks the back end for the stock accounts that match the given filters and fills list_ from the
 * answer, row by row. The request is packed and sent through the owner window, whose unpacker is
 * fetched only after the send succeeded. A true result tells that the request went through, not
 * that anything was found: an answer without rows leaves the list empty.
 */
#include "services/stkholder.h"

#include "frame/busiform.h"
#include "services/packing.h"
#include "text/gbk.h"

bool TStkHolder::QueryHolders(const std::string& fundAccount, char exchangeType, const std::string& stockAccount,
                              char mainFlag, const std::string& stockCode) {
  // Cleared before the send, so a failed query leaves no holders of an earlier one.
  list_.Clear();
  const TRCommonInfo info = owner_->GetCommonInfo();
  owner_->BeginRequestPacket();
  IBizPacker* p = owner_->GetBizPacker();
  AddColumns(p, {{"fund_account", 'S', 18}, {"exchange_type", 'S', 4}, {"stock_account", 'S', 15},
                 {"stock_code", 'S', 6}, {"main_flag", 'S', 1}, {"request_num", 'I'}});
  // The same number is handed to SendRequest below; the two have to change together.
  PackValue(p, "function_id", 150050);
  PackValue(p, "fund_account", fundAccount);
  PackValue(p, "exchange_type", CharText(exchangeType));
  PackValue(p, "stock_account", stockAccount);
  PackValue(p, "stock_code", stockCode);
  PackValue(p, "main_flag", CharText(mainFlag));
  PackValue(p, "request_num", 0);
  EndColumns(p);
  if (owner_->SendRequest(150050, info.SysID, true, false, 0) != 0) return false;

  IBizUnpacker* r = owner_->GetBizUnpacker();
  for (r->First(); !r->Eof(); r->Next()) {
    TStkAccount& a = work_;
    // The work record is a member reused for each row; the reset keeps a field not assigned below
    // from carrying over an earlier row's value.
    a = TStkAccount{};
    a.branch_no = AnswerInt(r, "branch_no");
    a.stock_account = FitField(AnswerStr(r, "stock_account"), 16);
    a.report_account = FitField(AnswerStr(r, "report_account"), 16);
    a.exchange_type = AnswerChar(r, "exchange_type");
    a.internal_account = FitField(AnswerStr(r, "internal_account"), 16);
    a.fund_account = gbk::Cut(AnswerStr(r, "fund_account"), 18);
    a.main_flag = AnswerChar(r, "main_flag");
    a.ordinal = AnswerInt(r, "ordinal");
    a.id_kind = AnswerChar(r, "id_kind");
    a.asset_prop = AnswerChar(r, "asset_prop");
    a.id_no = FitField(AnswerStr(r, "id_no"), 33);
    a.full_name = FitField(AnswerStr(r, "full_name"), 65);
    a.holder_name = FitField(AnswerStr(r, "holder_name"), 61);
    a.holder_kind = AnswerChar(r, "holder_kind");
    a.holder_level = AnswerChar(r, "holder_level");
    a.report_level = AnswerChar(r, "report_level");
    a.holder_status = AnswerChar(r, "holder_status");
    a.regflag = AnswerChar(r, "regflag");
    a.holder_rights = FitField(AnswerStr(r, "holder_rights"), 17);
    a.bondreg = AnswerChar(r, "bondreg");
    a.seat_no = FitField(AnswerStr(r, "seat_no"), 9);
    a.holder_restriction = FitField(AnswerStr(r, "holder_restriction"), 65);
    a.open_date = AnswerInt(r, "open_date");
    a.position_str = FitField(AnswerStr(r, "position_str"), 33);
    list_.Add(a);
  }
  return true;
}
