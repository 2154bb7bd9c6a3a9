// The simulated back office's off-exchange subscriptions: ETF subscriptions
// paid with component stocks, with their seats and fee rates; the functions of
// the off-exchange subscription, export and fee-rate windows.
#include "sim_backoffice.h"

#include <algorithm>

#include "runtime/strings.h"

namespace host {

namespace {

// The subscription period of every ETF and its export's declaration days.
constexpr int kPeriodBegin = 20261220, kPeriodEnd = 20261231;
// The share amounts one record of the fund company's file may carry.
constexpr int kStockMin = 100, kStockMax = 10000;
// What a new registration gets.
constexpr double kFareRate = 0.003;
const char* const kSeat = "123456";

// A comma list of a filter holds the value; an empty list holds every value.
bool Listed(const std::string& list, const std::string& value) {
  if (rt::Trim(list).empty()) return true;
  for (const std::string& item : rt::SplitString(list, ','))
    if (rt::Trim(item) == value) return true;
  return false;
}

const SimComponent* FindComponent(const SimEtf* etf, const std::string& code) {
  if (etf)
    for (const SimComponent& c : etf->basket)
      if (c.code == code) return &c;
  return nullptr;
}

bool HasRows(const Reply& reply) { return reply.kind == Reply::Kind::Answer && !reply.rows.rows.empty(); }

}  // namespace

void SeedUStocks(SimData& d) {
  auto sub = [&d](int no, const std::string& account, const std::string& stockAccount, const std::string& component,
                  int amount, double rate, int time, const std::string& status) {
    SimUStock u;
    u.entrustNo = no;
    u.fundAccount = account;
    u.stockAccount = stockAccount;
    u.exchangeType = "2";
    u.stockCode = "159901";
    u.componentCode = component;
    u.amount = amount;
    u.seatNo = kSeat;
    u.bankNo = "";
    u.fareRate = rate;
    u.entrustDate = d.initDate;
    u.entrustTime = time;
    u.entrustOperator = "1001";
    u.status = status;
    return u;
  };
  d.ustocks = {sub(801, "20260101", "0123456789", "000001", 1000, 0.005, 91500, "0"),
               sub(802, "20260202", "0198765432", "000002", 20000, 0.003, 100000, "2")};
}

void SimBackOffice::DefineUStockFunctions() {
  // The subscriptions that a request's filter names, by entrust number.
  auto selected = [this](const Request& r) {
    std::vector<SimUStock*> out;
    const std::string account = SimField(r, "fund_account"), stockAccount = SimField(r, "stock_account"),
                      exchange = SimField(r, "exchange_type"), code = SimField(r, "stock_code"),
                      component = SimField(r, "component_code");
    const double from = r.Has("begin_entrust_amount") ? rt::StrToFloatDef(SimField(r, "begin_entrust_amount"), 0) : 0;
    const double to =
        r.Has("end_entrust_amount") ? rt::StrToFloatDef(SimField(r, "end_entrust_amount"), 0) : 999999999.0;
    for (SimUStock& u : data.ustocks) {
      if (!account.empty() && u.fundAccount != account) continue;
      if (!stockAccount.empty() && u.stockAccount != stockAccount) continue;
      if (!exchange.empty() && u.exchangeType != exchange) continue;
      if (!code.empty() && u.stockCode != code) continue;
      if (!component.empty() && u.componentCode != component) continue;
      if (u.amount < from || u.amount > to) continue;
      if (!Listed(SimField(r, "en_entrust_status"), u.status)) continue;
      if (!Listed(SimField(r, "en_branch_no"), std::to_string(u.branch))) continue;
      out.push_back(&u);
    }
    return out;
  };
  // One subscription as the lists answer it.
  auto rowsOf = [this](const std::vector<SimUStock*>& subs) {
    std::vector<std::vector<rt::Variant>> rows;
    for (const SimUStock* u : subs) {
      const SimEtf* etf = FindEtf(u->stockCode);
      const SimComponent* c = FindComponent(etf, u->componentCode);
      const SimClient* client = FindClient(u->fundAccount);
      rows.push_back({u->branch, u->fundAccount, u->stockAccount, u->exchangeType, u->stockCode,
                      etf ? etf->name : "", u->componentCode, c ? c->name : "", u->bankNo, u->amount, u->status,
                      u->seatNo, u->fareRate, u->entrustDate, u->entrustTime, u->entrustNo, u->entrustOperator,
                      client ? client->name : "", client ? client->idNo : "", u->status,
                      std::to_string(u->entrustNo)});
    }
    return Reply::Rows(RowsOf({"branch_no", "fund_account", "stock_account", "exchange_type", "stock_code",
                               "stock_name", "component_code", "component_name", "bank_no", "entrust_amount",
                               "entrust_status", "seat_no", "fare_rate", "entrust_date", "entrust_time",
                               "entrust_no", "entrust_operator", "holder_name", "id_no", "prev_status",
                               "position_str"},
                              rows));
  };

  // ---- what the windows ask of the ETFs and their component stocks, where
  // the ETF area does not answer it

  // The security record: an ETF is subscribed off the exchange as type "K".
  Function security = functions_[112028];
  Define(112028, [this, security](const Request& r) {
    if (security) {
      Reply answer = security(r);
      if (HasRows(answer)) return answer;
    }
    const SimEtf* e = FindEtf(SimField(r, "stock_code"));
    if (!e) return Reply::Empty();
    return Reply::Rows(RowsOf({"exchange_type", "stock_type", "stock_code", "stock_name", "close_price", "last_price"},
                              {{e->exchangeType, "K", e->code, e->name, e->closePrice, e->closePrice}}));
  });
  // The client's stock of a component.
  Function stock = functions_[250002];
  Define(250002, [this, stock](const Request& r) {
    Reply answer = stock ? stock(r) : Reply::Empty();
    if (HasRows(answer)) return answer;
    const std::string code = SimField(r, "stock_code");
    const SimClient* client = FindClient(SimField(r, "fund_account"));
    const SimComponent* c = nullptr;
    std::string exchange;
    for (const SimEtf& e : data.etfs)
      if (!c && (c = FindComponent(&e, code))) exchange = e.exchangeType;
    if (!c || !client) return answer;
    const SimHolding* h = FindHolding(client->fundAccount, code);
    const double enable = h ? h->enable : 0;
    return Reply::Rows(RowsOf({"exchange_type", "stock_account", "stock_code", "stock_name", "stock_type",
                               "enable_amount", "current_amount", "store_unit", "close_price", "last_price",
                               "money_type"},
                              {{exchange, StockAccount(*client, exchange), code, c->name, "0", enable, enable, 1,
                                c->closePrice, c->closePrice, "0"}}));
  });
  // The ETF code table, by code or subscription code.
  if (!functions_.count(112123))
    Define(112123, [this](const Request& r) {
      const SimEtf* e = FindEtf(SimField(r, "stock_code"));
      if (!e) e = FindEtf(SimField(r, "stock_code_3"));
      if (!e) return Reply::Empty();
      return Reply::Rows(RowsOf({"stock_code", "exchange_type", "stock_code_3", "channel_type", "exchange_unit",
                                 "cash_balance", "max_cash_ratio", "status", "etfcode_type"},
                                {{e->code, e->exchangeType, e->code, e->channelType, e->unit, e->cashBalance,
                                  e->maxCashRatio, e->status, e->codeType}}));
    });
  // An ETF's component stocks (one when a component is named).
  if (!functions_.count(112127))
    Define(112127, [this](const Request& r) {
      const std::string component = SimField(r, "component_code");
      std::vector<std::vector<rt::Variant>> rows;
      if (const SimEtf* e = FindEtf(SimField(r, "stock_code")))
        for (const SimComponent& c : e->basket)
          if (component.empty() || c.code == component)
            rows.push_back({e->code, c.code, c.name, c.amount, c.replaceFlag, c.replaceRatio, c.replaceBalance});
      return Reply::Rows(RowsOf({"stock_code", "component_code", "component_name", "component_amount",
                                 "replace_flag", "replace_ratio", "replace_balance"},
                                rows));
    });
  // The share amounts per record of an ETF's off-exchange subscriptions.
  Define(853006, [this](const Request& r) {
    if (!FindEtf(SimField(r, "stock_code_3"))) return Reply::Empty();
    return Reply::Rows(RowsOf({"stock_min", "stock_max"}, {{kStockMin, kStockMax}}));
  });
  // The exchange of a code.
  Define(850027, [this](const Request& r) {
    const SimEtf* e = FindEtf(SimField(r, "stock_code"));
    if (!e) return Reply::Empty();
    return Reply::Rows(RowsOf({"exchange_type", "stock_code"}, {{e->exchangeType, e->code}}));
  });
  // The subscription period (stage "2") and the export's declaration days
  // (stage "3") of an ETF: the business day is in both.
  for (std::int32_t id : {112132, 853069})
    Define(id, [this](const Request& r) {
      if (!FindEtf(SimField(r, "stock_code"))) return Reply::Empty();
      const bool open = data.initDate >= kPeriodBegin && data.initDate <= kPeriodEnd;
      return Reply::Rows(
          RowsOf({"useable", "begin_date", "end_date"}, {{open ? "1" : "0", kPeriodBegin, kPeriodEnd}}));
    });

  // ---- the client's main stock accounts and the trade centres
  Define(250064, [this](const Request& r) {
    const SimClient* c = FindClient(SimField(r, "fund_account"));
    const std::string account = c ? StockAccount(*c, SimField(r, "exchange_type")) : std::string();
    if (account.empty()) return Reply::Empty();
    return Reply::Rows(RowsOf({"stock_account", "main_flag"}, {{account, "1"}}));
  });
  Define(320515, [this](const Request&) {
    std::vector<std::vector<rt::Variant>> rows;
    for (const SimNode& n : data.tradeCentres) rows.push_back({n.id, n.name});
    return Reply::Rows(RowsOf({"sysnode_id", "sysnode_name"}, rows));
  });

  // ---- the subscriptions

  // A registration takes the client's shares of the component; a
  // cancellation gives back those of a registration not yet reported.
  Define(250211, [this](const Request& r) {
    SimClient* c = FindClient(SimField(r, "fund_account"));
    const SimEtf* e = FindEtf(SimField(r, "stock_code"));
    const std::string component = SimField(r, "component_code"), bs = SimField(r, "entrust_bs");
    const int amount = rt::StrToIntDef(SimField(r, "entrust_amount"), 0);
    if (!c || !e || !FindComponent(e, component)) return Reply::Fail(-1, "证券代码不存在");
    if (!HoldsStockAccount(*c, e->exchangeType, SimField(r, "stock_account"))) return Reply::Fail(-7, "账户不存在");
    if (amount <= 0) return Reply::Fail(-60, "委托数量必须大于零");
    SimHolding& h = Holding(c->fundAccount, component);
    if (bs == "2") {
      auto it = std::find_if(data.ustocks.begin(), data.ustocks.end(), [&](const SimUStock& u) {
        return u.fundAccount == c->fundAccount && u.stockCode == e->code && u.componentCode == component &&
               u.status == "0";
      });
      if (it == data.ustocks.end()) return Reply::Fail(-52, "无此认购记录");
      if (amount > it->amount) return Reply::Fail(-61, "撤销数量大于认购数量");
      h.enable += amount;
      it->amount -= amount;
      if (it->amount == 0) data.ustocks.erase(it);
    } else {
      if (amount > h.enable) return Reply::Fail(-61, "可用数量不足");
      h.enable -= amount;
      SimUStock u;
      u.entrustNo = data.nextEntrustNo;
      u.branch = c->branch;
      u.fundAccount = c->fundAccount;
      u.stockAccount = SimField(r, "stock_account");
      u.exchangeType = e->exchangeType;
      u.stockCode = e->code;
      u.componentCode = component;
      u.amount = amount;
      u.status = "0";
      u.seatNo = kSeat;
      u.fareRate = kFareRate;
      u.entrustDate = data.initDate;
      u.entrustTime = 150000;
      u.entrustOperator = SimField(r, "operator_no");
      data.ustocks.push_back(u);
    }
    return Reply::Rows(RowsOf({"entrust_no", "entrust_bs", "entrust_amount", "entrust_time"},
                              {{data.nextEntrustNo++, bs, amount, 150000}}));
  });
  // The subscriptions of a filter, page by page after position_str.
  Define(250105, [selected, rowsOf](const Request& r) {
    const int after = rt::StrToIntDef(SimField(r, "position_str"), 0);
    const int most = rt::StrToIntDef(SimField(r, "request_num"), 0);
    std::vector<SimUStock*> page;
    for (SimUStock* u : selected(r))
      if (u->entrustNo > after && (most <= 0 || static_cast<int>(page.size()) < most)) page.push_back(u);
    return rowsOf(page);
  });
  // The subscriptions to export, all at once.
  Define(250212, [selected, rowsOf](const Request& r) { return rowsOf(selected(r)); });
  // An exported subscription is registered as reported; the answer names the
  // seat and account that carry it.
  Define(250213, [this](const Request& r) {
    for (SimUStock& u : data.ustocks)
      if (u.fundAccount == SimField(r, "fund_account") && u.stockCode == SimField(r, "stock_code") &&
          u.componentCode == SimField(r, "component_code") && u.stockAccount == SimField(r, "stock_account")) {
        u.status = "2";
        return Reply::Rows(RowsOf({"seat_no", "join_seat_no", "stock_account", "join_stock_account", "fare_rate"},
                                  {{u.seatNo, "", u.stockAccount, "", u.fareRate}}));
      }
    return Reply::Fail(-52, "无此认购记录");
  });
  // The fee rate of a subscription.
  Define(250214, [this](const Request& r) {
    const double rate = rt::StrToFloatDef(SimField(r, "fare_rate"), -1);
    if (rate < 0 || rate > 1) return Reply::Fail(-60, "费用比例不正确");
    for (SimUStock& u : data.ustocks)
      if (u.fundAccount == SimField(r, "fund_account") && u.stockCode == SimField(r, "stock_code") &&
          u.componentCode == SimField(r, "component_code") && u.stockAccount == SimField(r, "stock_account") &&
          std::to_string(u.entrustDate) == SimField(r, "entrust_date")) {
        u.fareRate = rate;
        return Reply::Empty();
      }
    return Reply::Fail(-52, "无此认购记录");
  });
}

}  // namespace host
