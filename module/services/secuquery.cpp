/*
 * Sends three entrust queries through the owner window and turns each answer row into a
 * TEntrustItemInfo. A query empties its list or, when paging, moves the filters on; it then packs
 * the filters, sends, and only after a successful send fetches the unpacker and appends the rows.
 * The ordinary and the advance query share EntrustList and TotalCount, while the option query
 * fills a list of its own. Paging keeps its position in the public filter fields, so a run of
 * pages changes what the caller set.
 */
#include "services/secuquery.h"

#include <optional>

#include "frame/busiform.h"
#include "frame/hostservices.h"
#include "runtime/strings.h"
#include "services/packing.h"
#include "text/gbk.h"

namespace {

constexpr int kEntrustQuery = 210112;
constexpr int kAdvanceEntrustQuery = 250141;
constexpr int kOptionEntrustQuery = 212506;
constexpr int kAccountNodeQuery = 144067;
constexpr int kOptionSysNode = 1;

// The texts of TEntrustItemInfo that keep at most so many GBK bytes; the
// others keep the whole answer text.
struct TTextWidth {
  const char* name;
  std::size_t width;
};
constexpr TTextWidth kTextWidths[] = {
    {"entrust_prop", 3},    {"fund_account", 18}, {"money_type", 3},     {"operator_no", 30},
    {"report_account", 15}, {"seat_no", 8},       {"stock_account", 15}, {"stock_code", 8},
    {"stock_name", 32},     {"stock_type", 4},    {"position_str", 32},  {"client_id", 60},
};

// Looks the width up by the answer's field name; a name without a row in the table passes uncut. A
// 12-byte stock_code is cut to 8 bytes, while a sopt_code of the same length stays whole.
std::string Fit(std::string text, const std::string& name) {
  for (const TTextWidth& w : kTextWidths)
    if (name == w.name) return gbk::Cut(text, w.width);
  return text;
}

// An answer text as its field keeps it.
std::string TextOf(IBizUnpacker* r, const std::string& name) { return Fit(AnswerStr(r, name), name); }

// An integer that has a fallback of its own when the answer holds no integer.
std::int32_t IntOr(IBizUnpacker* r, const std::string& name, std::int32_t fallback) {
  // The fallback covers both a missing column and a text that is no integer. Blanks around the
  // digits are dropped first, so a 12 padded with blanks still gives 12.
  std::optional<rt::Variant> v = AnswerValue(r, name);
  if (!v) return fallback;
  if (v->IsInt()) return v->ToInt();
  return rt::TryStrToInt(rt::Trim(VarToStrZ(*v))).value_or(fallback);
}

// Strict readers: a missing column gives 0, a value that is no number raises
// rt::EVariantError.
std::int32_t StrictInt(IBizUnpacker* r, const std::string& name) {
  std::optional<rt::Variant> v = AnswerValue(r, name);
  if (!v) return 0;
  return v->IsStr() ? rt::Variant(VarToStrZ(*v)).ToInt() : v->ToInt();
}
std::int64_t StrictInt64(IBizUnpacker* r, const std::string& name) {
  std::optional<rt::Variant> v = AnswerValue(r, name);
  if (!v) return 0;
  return v->IsStr() ? rt::Variant(VarToStrZ(*v)).ToInt64() : v->ToInt64();
}
double StrictFloat(IBizUnpacker* r, const std::string& name) {
  std::optional<rt::Variant> v = AnswerValue(r, name);
  if (!v) return 0;
  return v->IsStr() ? rt::Variant(VarToStrZ(*v)).ToFloat() : v->ToFloat();
}

// The fields an ordinary and an advance entrust row share.
void ReadCommonEntrust(IBizUnpacker* r, TEntrustItemInfo& e) {
  e.operator_no = TextOf(r, "operator_no");
  e.branch_no = AnswerInt(r, "branch_no");
  e.init_date = AnswerInt(r, "init_date");
  e.entrust_no = AnswerInt(r, "entrust_no");
  e.fund_account = TextOf(r, "fund_account");
  e.exchange_type = AnswerChar(r, "exchange_type");
  e.stock_account = TextOf(r, "stock_account");
  e.stock_code = TextOf(r, "stock_code");
  e.stock_name = TextOf(r, "stock_name");
  e.money_type = TextOf(r, "money_type");
  e.stock_type = TextOf(r, "stock_type");
  e.op_entrust_way = AnswerChar(r, "op_entrust_way");
  // Trimmed before the cut, because leading blanks would use up the 3 bytes: two blanks followed
  // by PRO would keep only the P. The option reader takes this field untrimmed.
  e.entrust_prop = Fit(rt::Trim(AnswerStr(r, "entrust_prop")), "entrust_prop");
  e.client_id = TextOf(r, "client_id");
  e.entrust_bs = AnswerChar(r, "entrust_bs");
  e.entrust_type = AnswerChar(r, "entrust_type");
  e.entrust_amount = AnswerInt64(r, "entrust_amount");
  e.entrust_price = AnswerFloat(r, "entrust_price");
  e.entrust_status = AnswerChar(r, "entrust_status");
  e.curr_time = AnswerInt(r, "curr_time");
}

TEntrustItemInfo ReadEntrust(IBizUnpacker* r) {
  TEntrustItemInfo e;
  ReadCommonEntrust(r, e);
  e.batch_no = AnswerInt(r, "batch_no");
  // An ordinary row takes its report number from entrust_no, not from an answer column, so this
  // line must stay after ReadCommonEntrust; before it the value would still be 0.
  e.report_no = e.entrust_no;
  e.seat_no = TextOf(r, "seat_no");
  e.report_account = TextOf(r, "report_account");
  e.store_unit = AnswerInt(r, "store_unit");
  e.business_amount = AnswerInt(r, "business_amount");
  return e;
}

TEntrustItemInfo ReadAdvanceEntrust(IBizUnpacker* r) {
  TEntrustItemInfo e;
  ReadCommonEntrust(r, e);
  e.store_unit = IntOr(r, "store_unit", 1);
  e.error_no = IntOr(r, "return_code", 0);
  e.end_date = IntOr(r, "end_date", 0);
  e.begin_date = IntOr(r, "begin_date", 0);
  e.adventrust_type = AnswerChar(r, "adventrust_type");
  return e;
}

TEntrustItemInfo ReadOptionEntrust(IBizUnpacker* r) {
  TEntrustItemInfo e;
  // Numbers go through the strict readers here, so one bad cell abandons the whole answer by
  // exception, which QueryOptionEntrusts catches to empty its list. A column the answer lacks
  // still reads as 0.
  e.init_date = StrictInt(r, "init_date");
  e.entrust_no = StrictInt(r, "entrust_no");
  e.curr_date = StrictInt(r, "curr_date");
  e.curr_time = StrictInt(r, "curr_time");
  e.op_branch_no = StrictInt(r, "op_branch_no");
  e.operator_no = TextOf(r, "operator_no");
  e.op_entrust_way = AnswerChar(r, "op_entrust_way");
  e.batch_no = StrictInt(r, "batch_no");
  e.branch_no = StrictInt(r, "branch_no");
  e.fund_account = TextOf(r, "fund_account");
  e.client_id = TextOf(r, "client_id");
  e.exchange_type = AnswerChar(r, "exchange_type");
  e.stock_account = TextOf(r, "stock_account");
  e.report_account = TextOf(r, "report_account");
  e.seat_no = TextOf(r, "seat_no");
  e.stock_code = TextOf(r, "stock_code");
  e.stock_type = TextOf(r, "stock_type");
  e.money_type = TextOf(r, "money_type");
  e.entrust_bs = AnswerChar(r, "entrust_bs");
  e.entrust_type = AnswerChar(r, "entrust_type");
  e.entrust_prop = TextOf(r, "entrust_prop");
  e.entrust_amount = StrictInt64(r, "entrust_amount");
  e.entrust_price = StrictFloat(r, "entrust_price");
  e.sopt_tax = StrictFloat(r, "sopt_tax");
  e.report_time = StrictInt(r, "report_time");
  e.report_no = StrictInt(r, "report_no");
  e.business_amount = StrictInt(r, "business_amount");
  e.withdraw_amount = StrictInt(r, "withdraw_amount");
  e.business_price = StrictFloat(r, "business_price");
  e.business_balance = StrictFloat(r, "business_balance");
  e.clear_balance = StrictFloat(r, "clear_balance");
  e.prev_balance = StrictFloat(r, "prev_balance");
  e.report_bs = AnswerChar(r, "report_bs");
  e.store_unit = StrictInt(r, "store_unit");
  e.report_unit = StrictInt(r, "report_unit");
  e.error_no = StrictInt(r, "error_no");
  e.entrust_status = AnswerChar(r, "entrust_status");
  e.client_group = StrictInt(r, "client_group");
  e.room_code = StrictInt(r, "room_code");
  e.cancel_serialno = TextOf(r, "cancel_serialno");
  e.fare_kind = StrictInt(r, "fare_kind");
  e.position_str = TextOf(r, "position_str");
  e.sopt_code = TextOf(r, "sopt_code");
  e.sopt_name = TextOf(r, "sopt_name");
  e.stock_name = TextOf(r, "stock_name");
  e.apply_price = StrictFloat(r, "apply_price");
  e.entrust_time = StrictInt(r, "entrust_time");
  e.entrust_date = StrictInt(r, "entrust_date");
  return e;
}

// Appends every row of the answer to the list.
template <typename ReadRow>
void ReadRows(IBizUnpacker* r, TSecuClientList& list, ReadRow read) {
  // Rows are added behind those already in the list, which is what lets pages accumulate; a query
  // that wants this answer alone has to empty the list beforehand.
  for (r->First(); !r->Eof(); r->Next()) list.Add(read(r));
}

}  // namespace

// The date is taken once, when the object is made; an object kept past midnight goes on with the
// old date until the caller or a continued page sets it.
TSecuClientInfo::TSecuClientInfo(TBusiForm* Form) : InitDate(CurrentDateInt()), owner_(Form) {}

bool TSecuClientInfo::QueryEntrusts(bool Continue) {
  if (!Continue) {
    EntrustList.DeleteAll();
  } else if (!EntrustList.Empty()) {
    const TEntrustItemInfo& last = *EntrustList.Items(EntrustList.Count() - 1);
    // Subtracted in 64 bits so that the smallest entrust_no cannot overflow; past the check below
    // the bound is positive and fits 32 bits again. A last row of 500 gives 499, accepted when
    // EndSerialNo is 0 or above 499. If EndSerialNo is already 499, the query stops before any
    // filter is changed.
    const std::int64_t bound = static_cast<std::int64_t>(last.entrust_no) - 1;
    // 0 would ask for no bound and bring the first page again; a bound not
    // below the last one would bring the same page (or rows outside the range
    // asked for). Either way there is no next page.
    if (bound <= 0 || (EndSerialNo > 0 && bound >= EndSerialNo)) return false;
    // These three overwrite the caller's filters and are not put back, even when the request
    // fails. Only EndSerialNo goes into this query; InitDate and EntrustNo take effect in the
    // other queries made with the same object.
    InitDate = last.init_date;
    EntrustNo = last.entrust_no;
    EndSerialNo = static_cast<std::int32_t>(bound);
  }

  const TRCommonInfo info = owner_->GetCommonInfo();
  owner_->BeginRequestPacket();
  IBizPacker* p = owner_->GetBizPacker();
  AddColumns(p, {{"oper_branch", 'I'},        {"oper_code", 'S', 18},       {"action_in", 'I'},
                 {"start_batch_no", 'I'},     {"end_batch_no", 'I'},        {"start_serial_no", 'I'},
                 {"end_serial_no", 'I'},      {"occur_date", 'I'},          {"en_entrust_status", 'S', 32},
                 {"request_num", 'I'},        {"op_client_group", 'S', 255}, {"op_room_code", 'S', 255},
                 {"op_exchange_type", 'S', 2000}, {"client_group", 'I'},    {"room_code", 'I'},
                 {"low_price", 'F', 3},       {"high_price", 'F', 3},       {"bank_no", 'S', 4},
                 {"batch_no", 'I'},           {"entrust_bs", 'S', 1},       {"entrust_prop", 'S', 3},
                 {"entrust_type", 'S', 1},    {"entrust_way", 'S', 1},      {"exchange_type", 'S', 4},
                 {"fund_account", 'S', 18},   {"seat_no", 'S', 8},          {"stock_account", 'S', 15},
                 {"stock_code", 'S', 6},      {"stock_type", 'S', 4}});
  PackOperatorHeader(p, info, kEntrustQuery, false);
  PackValue(p, "branch_no", BranchNo);
  PackValue(p, "fund_account", FundAccount);
  PackValue(p, "batch_no", BatchNo);
  PackValue(p, "start_batch_no", StartBatchNo);
  PackValue(p, "end_batch_no", EndBatchNo);
  PackValue(p, "start_serial_no", StartSerialNo);
  PackValue(p, "end_serial_no", EndSerialNo);
  PackValue(p, "exchange_type", ExchangeType);
  PackValue(p, "stock_account", StockAccount);
  PackValue(p, "stock_code", StockCode);
  PackValue(p, "entrust_bs", CharText(EntrustBs));
  PackValue(p, "entrust_prop", EntrustProp);
  PackValue(p, "entrust_type", EntrustType);
  PackValue(p, "en_entrust_status", EnEntrustStatus);
  PackValue(p, "entrust_way", EntrustWay);
  PackValue(p, "request_num", RequestNum);
  PackValue(p, "action_in", 2);
  EndColumns(p);
  // A failed request leaves RowCount and TotalCount as the previous answer set them, so they count
  // only after a true result. Rows of earlier pages remain in the list.
  if (owner_->SendRequest(kEntrustQuery, info.SysID, true, false, 0) != 0) return false;

  IBizUnpacker* r = owner_->GetBizUnpacker();
  // RowCount covers this answer alone and drives the paging, TotalCount the whole list. Pages of
  // 29, 29 and 5 rows end with RowCount 5 and TotalCount 63.
  RowCount = r->RowCount();
  ReadRows(r, EntrustList, ReadEntrust);
  TotalCount = EntrustList.Count();
  return true;
}

bool TSecuClientInfo::QueryEntrustPages() {
  if (!QueryEntrusts(false)) return false;
  // With RequestNum 30, an answer of 29 rows asks for another page, and one of 28 or 30 ends the
  // loop. The RowCount > 0 test matters when RequestNum is 1: an empty answer would satisfy 0 + 1
  // == 1, and with an empty list the same request would go out again and again. A later page that
  // fails also ends the loop, yet the result stays true and the rows fetched so far are kept.
  while (RowCount > 0 && RowCount + 1 == RequestNum && QueryEntrusts(true)) {
  }
  return true;
}

int TSecuClientInfo::GetAccountNode(const std::string& FundAccount) {
  const TRCommonInfo info = owner_->GetCommonInfo();
  IBizPacker* p = owner_->GetBizPacker();
  BeginColumns(p, {{"fund_account", 'S', 18}});
  PackValue(p, "fund_account", FundAccount);
  EndColumns(p);
  // A failed lookup gives 0, the same as an answer without a node, so QueryAdvanceEntrusts falls
  // back to the branch in both cases.
  if (owner_->SendRequest(kAccountNodeQuery, info.SysID, false, false, 5000) != 0) return 0;
  IBizUnpacker* r = owner_->GetBizUnpacker();
  r->First();
  return IntOr(r, "sysnode_id_t", 0);
}

bool TSecuClientInfo::QueryAdvanceEntrusts() {
  EntrustList.DeleteAll();
  const TRCommonInfo info = owner_->GetCommonInfo();
  // The lookup comes before any column of this request is packed, since it fills and sends a
  // request of its own through the same owner. A blank account skips that round trip and goes
  // straight to the branch list.
  int node = rt::Trim(FundAccount).empty() ? 0 : GetAccountNode(FundAccount);
  if (node == 0) node = TBranchService::GetBranchSysNode(info.BranchList, BranchNo);
  // A branch the host does not know has no node (-1): the request goes to the
  // default node instead of a node that does not exist.
  if (node < 0) node = 0;

  IBizPacker* p = owner_->GetBizPacker();
  BeginColumns(p, {{"branch_no", 'I'}, {"entrust_no", 'I'}, {"exchange_type", 'S', 4}, {"fund_account", 'S', 18},
                   {"init_date", 'I'}, {"end_date", 'I'}});
  PackValue(p, "branch_no", BranchNo);
  PackValue(p, "fund_account", FundAccount);
  PackValue(p, "entrust_no", EntrustNo);
  PackValue(p, "init_date", InitDate);
  EndColumns(p);
  if (owner_->SendRequest(kAdvanceEntrustQuery, node, true, false, 0) != 0) return false;

  IBizUnpacker* r = owner_->GetBizUnpacker();
  ReadRows(r, EntrustList, ReadAdvanceEntrust);
  // RowCount is left alone and still belongs to the last ordinary query. The list now holds
  // advance rows, so the next ordinary query has to start with Continue false, or it would take
  // its bound from one of them.
  TotalCount = EntrustList.Count();
  return true;
}

bool TSecuClientInfo::QueryOptionEntrusts() {
  // Emptied before the send, so a failed request leaves no rows of an earlier query. RowCount and
  // TotalCount do not cover this list.
  OptionEntrustList.DeleteAll();
  owner_->BeginRequestPacket();
  IBizPacker* p = owner_->GetBizPacker();
  AddColumns(p, {{"init_date", 'I'}, {"client_id", 'S', 18}, {"fund_account", 'S', 18}, {"exchange_type", 'S', 4},
                 {"stock_account", 'S', 15}, {"sopt_code", 'S', 6}, {"report_no", 'I'}, {"action_in", 'I'},
                 {"query_type", 'S', 1}, {"position_str", 'S', 32}, {"request_num", 'I'},
                 {"entrust_prop", 'S', 3}});
  // The header's function_id is the caller's to set.
  PackValue(p, "function_id", kOptionEntrustQuery);
  PackValue(p, "branch_no", BranchNo);
  PackValue(p, "init_date", InitDate);
  PackValue(p, "client_id", ClientId);
  PackValue(p, "fund_account", FundAccount);
  PackValue(p, "exchange_type", OptExchangeType);
  PackValue(p, "stock_account", StockAccount);
  PackValue(p, "sopt_code", SoptCode);
  PackValue(p, "report_no", ReportNo);
  PackValue(p, "action_in", ActionIn);
  PackValue(p, "query_type", CharText(QueryType));
  PackValue(p, "position_str", PositionStr);
  PackValue(p, "request_num", RequestNum);
  // A fixed value: the EntrustProp filter has no effect on option entrusts.
  PackValue(p, "entrust_prop", "P");
  EndColumns(p);
  if (owner_->SendRequest(kOptionEntrustQuery, kOptionSysNode, true, false, 0) != 0) return false;

  IBizUnpacker* r = owner_->GetBizUnpacker();
  // A bad number in the third row would otherwise leave the first two looking like a complete
  // answer. The exception goes on to the caller, so a false result here means only that the
  // request failed.
  try {
    ReadRows(r, OptionEntrustList, ReadOptionEntrust);
  } catch (...) {
    // No half-read answer is left for the caller.
    OptionEntrustList.DeleteAll();
    throw;
  }
  return true;
}
