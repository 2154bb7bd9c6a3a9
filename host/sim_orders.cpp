// The simulated back office's order book: the orders of the day with their
// entrust numbers and statuses, listed by client or for every client, page by
// page; their cancellation, status queries, re-sends and returns.
#include "sim_backoffice.h"

#include "runtime/strings.h"

namespace host {

namespace {

constexpr int kCancelFlag = 99;  // the business flag of a cancellation
constexpr std::size_t kPageRows = 50;

bool Cancellable(const SimOrder& o) { return o.businessFlag != kCancelFlag && (o.status == "0" || o.status == "2" || o.status == "V"); }

}  // namespace

void SimBackOffice::DefineOrderFunctions() {
  // The orders of a client (or of every client: no fund account or 0), by
  // exchange type, stock account, code and entrust number when given; without
  // a client page by page after position_str.
  Define(250204, [this](const Request& r) {
    const std::string account = SimField(r, "fund_account"), exchange = SimField(r, "exchange_type"),
                      stockAccount = SimField(r, "stock_account"), code = SimField(r, "stock_code"),
                      position = SimField(r, "position_str");
    const int entrustNo = rt::StrToIntDef(SimField(r, "entrust_no"), 0);
    const bool everyClient = account.empty() || account == "0";
    std::vector<std::vector<rt::Variant>> rows;
    for (const SimOrder& o : data.orders) {
      if (!everyClient && o.fundAccount != account) continue;
      if (!exchange.empty() && o.exchangeType != exchange) continue;
      if (!stockAccount.empty() && o.stockAccount != stockAccount) continue;
      if (!code.empty() && o.stockCode != code) continue;
      if (entrustNo != 0 && o.entrustNo != entrustNo) continue;
      if (everyClient && !position.empty() && o.entrustNo <= rt::StrToIntDef(position, 0)) continue;
      if (rows.size() == kPageRows) break;
      rows.push_back({o.initDate, o.entrustNo, o.branch, o.fundAccount, o.currTime, o.businessFlag, o.exchangeType,
                      o.stockAccount, o.stockCode, o.balance, o.amount, o.status, o.sendCount, o.searchFlag,
                      o.positionStr});
    }
    return Reply::Rows(RowsOf({"init_date", "entrust_no", "branch_no", "fund_account", "curr_time", "business_flag",
                               "exchange_type", "stock_account", "stock_code", "entrust_balance", "entrust_amount",
                               "entrust_status", "send_count", "search_flag", "position_str"},
                              rows));
  });
  // A cancellation: the order is cancelled, the cancellation gets its number.
  Define(250205, [this](const Request& r) {
    SimOrder* o = FindOrder(rt::StrToIntDef(SimField(r, "entrust_no"), 0));
    if (!o || o->fundAccount != SimField(r, "fund_account")) return Reply::Fail(-52, "无此委托");
    if (!Cancellable(*o)) return Reply::Fail(-52, "委托已撤销");
    o->status = "6";
    SimOrder cancel = *o;
    cancel.businessFlag = kCancelFlag;
    cancel.status = "2";
    cancel.positionStr.clear();
    return Reply::Rows(RowsOf({"entrust_no"}, {{PlaceOrder(cancel)}}));
  });
  // A status query of a reported order: a query number.
  Define(250206, [this](const Request& r) {
    SimOrder* o = FindOrder(rt::StrToIntDef(SimField(r, "entrust_no"), 0));
    if (!o || o->status != "2") return Reply::Fail(-52, "无此委托");
    o->searchFlag = "1";
    o->returnInfo = "已处理";
    return Reply::Rows(RowsOf({"entrust_no"}, {{data.nextEntrustNo++}}));
  });
  // A re-send of a reported order.
  Define(250207, [this](const Request& r) {
    SimOrder* o = FindOrder(rt::StrToIntDef(SimField(r, "entrust_no"), 0));
    if (!o || o->status != "2") return Reply::Fail(-52, "无此委托");
    ++o->sendCount;
    return Reply::Rows(RowsOf({"entrust_no"}, {{o->entrustNo}}));
  });
  // The returns of a client's queried orders.
  Define(250208, [this](const Request& r) {
    const std::string account = SimField(r, "fund_account");
    std::vector<std::vector<rt::Variant>> rows;
    for (const SimOrder& o : data.orders)
      if (o.fundAccount == account && o.searchFlag == "1")
        rows.push_back({o.branch, 150000, o.fundAccount, o.exchangeType, o.stockAccount, o.stockCode, o.businessFlag,
                        o.amount, o.balance, o.returnInfo, std::to_string(o.entrustNo), "1"});
    return Reply::Rows(RowsOf({"branch_no", "return_time", "fund_account", "exchange_type", "stock_account",
                               "stock_code", "business_flag", "entrust_amount", "entrust_balance", "return_info",
                               "search_serialno", "ofdeal_status"},
                              rows));
  });
  // The trade centres.
  Define(110131, [this](const Request&) {
    std::vector<std::vector<rt::Variant>> rows;
    for (const SimNode& n : data.tradeCentres) rows.push_back({n.id, n.name});
    return Reply::Rows(RowsOf({"sysnode_id", "sysnode_name"}, rows));
  });
}

}  // namespace host
