// The simulated back office's ETFs: the ETFs with their baskets and the
// clients' holdings of them and of their component stocks; the functions of
// the ETF creation, redemption and reversal windows. A creation takes the
// client's component stocks and cash and gives ETF shares, a redemption the
// reverse; both go into the order book. The registrar's confirmed records of
// an earlier day are reversible: a reversal undoes what its record moved.
#include <algorithm>

#include "runtime/strings.h"
#include "sim_backoffice.h"

namespace host {

namespace {

constexpr int kCreationFlag = 82, kRedemptionFlag = 84;

Reply NotFoundEtf() { return Reply::Fail(-1, "证券代码不存在"); }

// What one ETF order moves: the component shares (in kind) and the cash.
struct EtfMove {
  std::vector<std::pair<std::string, double>> components;
  double cash = 0;
};

// The components and cash of `baskets` baskets: a creation delivers what the
// client holds of a component that may be replaced and pays the rest.
EtfMove Move(const SimEtf& e, int baskets, bool creation, const std::function<double(const std::string&)>& held) {
  EtfMove m;
  if (e.cashBalance > 0) m.cash = baskets * e.cashBalance;
  for (const SimComponent& c : e.basket) {
    const double a = static_cast<double>(c.amount) * baskets;
    if (c.replaceFlag == "0") {
      m.components.emplace_back(c.code, a);
    } else if (c.replaceFlag == "1") {
      const double inKind = creation ? std::min(a, held(c.code)) : a;
      m.components.emplace_back(c.code, inKind);
      m.cash += (a - inKind) * c.closePrice * (c.replaceRatio + 1);
    } else if (c.replaceFlag == "3") {
      m.cash += baskets * c.replaceBalance * (c.replaceRatio + 1);
    } else {
      m.cash += baskets * c.replaceBalance;
    }
  }
  return m;
}

}  // namespace

void SeedEtfs(SimData& d) {
  SimEtf sz;
  sz.exchangeType = "2";
  sz.code = "159901";
  sz.name = "深100ETF";
  sz.unit = 1000;
  sz.cashBalance = 120.5;
  sz.maxCashRatio = 0.5;
  sz.closePrice = 2.0;
  sz.basket = {{"000001", "平安银行", 100, "0", 0, 0, 10.0},
               {"000002", "万科A", 200, "1", 0.1, 0, 5.0},
               {"000063", "中兴通讯", 50, "2", 0, 1600, 32.0}};
  // A second ETF of two of the same components.
  SimEtf sz300;
  sz300.exchangeType = "2";
  sz300.code = "159902";
  sz300.name = "深300ETF";
  sz300.unit = 1000;
  sz300.cashBalance = 80;
  sz300.maxCashRatio = 0.4;
  sz300.closePrice = 1.5;
  sz300.basket = {{"000001", "平安银行", 100, "0", 0, 0, 10.0}, {"000002", "万科A", 100, "1", 0.1, 0, 5.0}};
  d.etfs = {sz, sz300};
  d.quotations["159901"] = {2.0, 2.05};
  d.quotations["159902"] = {1.5, 1.52};
  for (const SimComponent& c : sz.basket) d.quotations[c.code] = {c.closePrice, c.closePrice};
  // The person holds ETF shares and components for a few baskets, on both
  // his fund accounts.
  for (const char* account : {"20260101", "20260111"}) {
    d.holdings.push_back({account, "159901", 3000, 0, 0});
    d.holdings.push_back({account, "159902", 3000, 0, 0});
    d.holdings.push_back({account, "000001", 500, 0, 0});
    d.holdings.push_back({account, "000002", 1000, 0, 0});
  }

  // The registrar confirmed the person's creation and redemption of one
  // basket each on the day before.
  auto record = [](int no, int flag, const std::string& serial, double cash, const std::string& account = "20260101",
                   const std::string& stockAccount = "0123456789") {
    SimOrder o;
    o.entrustNo = no;
    o.initDate = 20261225;
    o.currTime = 150000;
    o.fundAccount = account;
    o.exchangeType = "2";
    o.stockAccount = stockAccount;
    o.stockCode = "159901";
    o.businessFlag = flag;
    o.amount = 1000;
    o.balance = cash;
    o.status = "8";
    o.positionStr = std::to_string(no);
    o.components = {{"000001", 100}, {"000002", 200}};
    o.taSerialNo = serial;
    return o;
  };
  d.orders.push_back(record(880, kCreationFlag, "TA20261225000880", 1720.5));
  d.orders.push_back(record(881, kRedemptionFlag, "TA20261225000881", 1720.5));
  // And a creation of one basket on his second fund account.
  d.orders.push_back(record(882, kCreationFlag, "TA20261225000882", 1720.5, "20260111", "0123456790"));
}

void SimBackOffice::DefineEtfFunctions() {
  // The ETF code table, by code or subscription code.
  Define(112123, [this](const Request& r) {
    const SimEtf* e = FindEtf(SimField(r, "stock_code"));
    if (!e) e = FindEtf(SimField(r, "stock_code_3"));
    if (!e) return Reply::Empty();
    return Reply::Rows(RowsOf({"stock_code", "exchange_type", "channel_type", "stock_code_0", "stock_code_2",
                               "stock_code_3", "stock_code_4", "exchange_unit", "cash_balance", "max_cash_ratio",
                               "status", "etfcode_type"},
                              {{e->code, e->exchangeType, e->channelType, e->code, "", e->code, "", e->unit,
                                e->cashBalance, e->maxCashRatio, e->status, e->codeType}}));
  });
  // The quotation of a code (asked on the channel).
  Define(400, [this](const Request& r) {
    auto it = data.quotations.find(SimField(r, "stock_code"));
    if (it == data.quotations.end()) return Reply::Empty();
    return Reply::Rows(RowsOf({"close_price", "last_price"}, {{it->second.first, it->second.second}}));
  });
  // The basket with what the client holds of each component.
  Define(250109, [this](const Request& r) {
    const SimEtf* e = FindEtf(SimField(r, "stock_code"));
    if (!e) return NotFoundEtf();
    const std::string account = SimField(r, "fund_account");
    std::vector<std::vector<rt::Variant>> rows;
    for (const SimComponent& c : e->basket) {
      const SimHolding* h = FindHolding(account, c.code);
      rows.push_back({c.code, c.name, c.amount, "1", c.replaceFlag, c.replaceRatio, c.replaceBalance,
                      h ? h->enable : 0, c.closePrice});
    }
    return Reply::Rows(RowsOf({"component_code", "component_name", "component_amount", "component_type",
                               "replace_flag", "replace_ratio", "replace_balance", "issue_amount", "close_price"},
                              rows));
  });

  // A creation or a redemption of whole baskets.
  auto order = [this](bool creation) {
    return [this, creation](const Request& r) {
      SimClient* c = FindClient(SimField(r, "fund_account"));
      const SimEtf* e = FindEtf(SimField(r, "stock_code"));
      if (!c || !e || SimField(r, "exchange_type") != e->exchangeType) return NotFoundEtf();
      if (!HoldsStockAccount(*c, e->exchangeType, SimField(r, "stock_account"))) return Reply::Fail(-7, "账户不存在");
      const std::string allowed = creation ? "12" : "13";
      if (allowed.find(e->status) == std::string::npos) return Reply::Fail(-62, "ETF状态不允许委托");
      const double amount = rt::StrToFloatDef(SimField(r, "entrust_amount"), 0);
      const int baskets = e->unit > 0 ? static_cast<int>(amount / e->unit) : 0;
      if (baskets <= 0 || baskets * static_cast<double>(e->unit) != amount)
        return Reply::Fail(-60, "委托数量必须为整篮");
      auto held = [this, c](const std::string& code) {
        const SimHolding* h = FindHolding(c->fundAccount, code);
        return h ? h->enable : 0.0;
      };
      const EtfMove m = Move(*e, baskets, creation, held);
      if (creation) {
        for (const auto& [code, shares] : m.components)
          if (held(code) < shares) return Reply::Fail(-61, "成份股可用数量不足");
        if (m.cash > c->enableBalance) return Reply::Fail(-61, "可用资金不足");
        if (m.cash > 0) c->enableBalance -= m.cash;
        for (const auto& [code, shares] : m.components) Holding(c->fundAccount, code).enable -= shares;
        Holding(c->fundAccount, e->code).enable += amount;
      } else {
        if (held(e->code) < amount) return Reply::Fail(-61, "可用数量不足");
        Holding(c->fundAccount, e->code).enable -= amount;
        for (const auto& [code, shares] : m.components) Holding(c->fundAccount, code).enable += shares;
        c->enableBalance += m.cash;
      }
      SimOrder o;
      o.currTime = 150000;
      o.branch = c->branch;
      o.fundAccount = c->fundAccount;
      o.exchangeType = e->exchangeType;
      o.stockAccount = SimField(r, "stock_account");
      o.stockCode = e->code;
      o.businessFlag = creation ? kCreationFlag : kRedemptionFlag;
      o.amount = amount;
      o.balance = m.cash;
      o.status = "2";
      o.components = m.components;
      return Reply::Rows(RowsOf({"entrust_no", "entrust_time"}, {{PlaceOrder(o), o.currTime}}));
    };
  };
  Define(250215, order(true));
  Define(250216, order(false));

  // The confirmed creations and redemptions of a client (of every client
  // without one), by exchange type, stock account, code and entrust number.
  Define(250218, [this](const Request& r) {
    const std::string account = SimField(r, "fund_account"), exchange = SimField(r, "exchange_type"),
                      stockAccount = SimField(r, "stock_account"), code = SimField(r, "stock_code");
    const int entrustNo = rt::StrToIntDef(SimField(r, "entrust_no"), 0);
    std::vector<std::vector<rt::Variant>> rows;
    for (const SimOrder& o : data.orders) {
      if (o.taSerialNo.empty()) continue;
      if (!account.empty() && o.fundAccount != account) continue;
      if (!exchange.empty() && o.exchangeType != exchange) continue;
      if (!stockAccount.empty() && o.stockAccount != stockAccount) continue;
      if (!code.empty() && o.stockCode != code) continue;
      if (entrustNo != 0 && o.entrustNo != entrustNo) continue;
      const SimEtf* e = FindEtf(o.stockCode);
      rows.push_back({o.initDate, o.entrustNo, o.fundAccount, o.exchangeType, o.stockAccount, o.stockCode,
                      e ? e->name : "", o.businessFlag, o.clearFlag, o.amount, o.balance, o.taSerialNo});
    }
    return Reply::Rows(RowsOf({"init_date", "entrust_no", "fund_account", "exchange_type", "stock_account",
                               "stock_code", "stock_name", "business_flag", "clear_flag", "entrust_amount",
                               "entrust_balance", "ta_serialno"},
                              rows));
  });
  // The reversal of a confirmed record: what the record moved goes back.
  Define(250217, [this](const Request& r) {
    const std::string serial = SimField(r, "original_serialno"), account = SimField(r, "fund_account");
    SimOrder* o = nullptr;
    for (SimOrder& candidate : data.orders)
      if (!serial.empty() && candidate.taSerialNo == serial) o = &candidate;
    if (!o || (!account.empty() && o->fundAccount != account)) return Reply::Fail(-52, "无此委托");
    if (o->clearFlag != "0") return Reply::Fail(-52, "委托已冲账");
    SimClient* c = FindClient(o->fundAccount);
    if (!c) return Reply::Fail(-52, "无此委托");
    const bool creation = o->businessFlag == kCreationFlag;
    // What the client gives back must be there.
    auto held = [this, c](const std::string& code) {
      const SimHolding* h = FindHolding(c->fundAccount, code);
      return h ? h->enable : 0.0;
    };
    if (creation && held(o->stockCode) < o->amount) return Reply::Fail(-61, "可用数量不足");
    if (!creation) {
      for (const auto& [code, shares] : o->components)
        if (held(code) < shares) return Reply::Fail(-61, "成份股可用数量不足");
      if (o->balance > c->enableBalance) return Reply::Fail(-61, "可用资金不足");
    }
    const double sign = creation ? 1 : -1;
    Holding(c->fundAccount, o->stockCode).enable -= sign * o->amount;
    for (const auto& [code, shares] : o->components) Holding(c->fundAccount, code).enable += sign * shares;
    c->enableBalance += sign * o->balance;
    o->clearFlag = "1";
    SimOrder reversal = *o;
    reversal.initDate = 0;
    reversal.status = "2";
    reversal.taSerialNo.clear();
    reversal.positionStr.clear();
    return Reply::Rows(RowsOf({"entrust_no"}, {{PlaceOrder(reversal)}}));
  });
}

}  // namespace host
