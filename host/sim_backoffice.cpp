// The simulated back office's core: the data set, the clients and their
// accounts, configuration and system arguments, and the functions of the four
// fund windows (split, merge, conversion, subscription and redemption).
#include "sim_backoffice.h"

#include <cstdio>

#include "host.h"
#include "runtime/strings.h"

namespace host {

namespace {

// Code -1 marks a client, account or security that isn't there. Queries that merely have nothing
// to list answer with an empty reply or with no rows instead, so a window sees those as a success.
Reply NotFound(const std::string& what) { return Reply::Fail(-1, what); }

// The fund business flags of the order book.
constexpr int kSplitFlag = 85, kMergeFlag = 86, kConversionFlag = 36, kSubscriptionFlag = 222,
              kRedemptionFlag = 224;

}  // namespace

// Trimming lets a column padded with spaces still match the data's codes. Password checks read the
// column with r.Str instead, because there a space counts.
std::string SimField(const Request& r, const std::string& name) { return rt::Trim(r.Str(name)); }

// The order of the steps matters: the order lambda reads d.initDate and takes branch and accounts
// from the client structs, so the date and the clients are set before the first order is built.
SimData SimData::Sample() {
  SimData d;
  d.companyName = "示例证券";
  d.initDate = 20261226;
  // The person holds two Shenzhen stock accounts, and a second fund account
  // under his client id.
  SimClient person{"20260101", "100801", "张三", "0", "110101199001011234", 8, 3, 1, "0", "0", "0", "3", "135790",
                   200000, {{"2", "0123456789"}, {"2", "0123456798"}, {"9", "0900012345"}, {"1", "A123456789"}}};
  SimClient organ{"20260202", "100802", "示例投资有限公司", "2", "91110000MA0000000X", 8, 3, 2, "0", "0", "1", "4",
                  "246810", 5000000, {{"2", "0198765432"}, {"1", "B198765432"}}};
  // It shares client id 100801 with the first client, so 143014 lists both 20260101 and 20260111
  // for that id, while lookups by fund account keep the two apart.
  SimClient second{"20260111", "100801", "张三", "0", "110101199001011234", 8, 3, 1, "0", "0", "0", "3", "135790",
                   100000, {{"2", "0123456790"}, {"1", "A123456790"}}};
  // 144029 takes the first client that matches, so this order decides the answer for a shared
  // client id: 100801 leads to 20260101, not to 20260111.
  d.clients = {person, organ, second};
  d.branches = {{8, "总部营业部"}, {9, "第二营业部"}};
  d.tradeCentres = {{2, "深圳交易中心"}, {3, "上海交易中心"}};

  // Fields not set here keep the defaults of SimFund. A fund whose mainCode is its own code is its
  // own main fund; 150901 points to 161901 instead.
  auto fund = [](const std::string& code, const std::string& name, const std::string& mainCode) {
    SimFund f;
    f.exchangeType = "2";
    f.code = code;
    f.name = name;
    f.mainCode = mainCode;
    return f;
  };
  // Calls the lambda above by reference, which is fine because both live only while Sample runs.
  auto managedFund = [&fund](const std::string& code, const std::string& name) {
    SimFund f = fund(code, name, code);
    f.stockType = "m";
    f.appUnit = 100;
    f.redemptionUnit = 100;
    return f;
  };
  d.funds = {fund("161901", "示例分级", "161901"), fund("150901", "示例分级A", "161901"),
             fund("160105", "示例优选", "160105"), fund("160106", "示例稳健", "160106"),
             managedFund("169101", "示例资管"),      managedFund("169102", "示例资管二号")};
  // A pair of fund account and code without a row means no holding at all. 20260202 has none in
  // 150901, so 250202 answers empty for it and a merge is refused.
  d.holdings = {{"20260101", "161901", 50000, 20000, 6000}, {"20260101", "150901", 8000, 0, 8000},
                {"20260101", "160105", 30000, 10000, 3000}, {"20260101", "169101", 12000, 0, 0},
                {"20260101", "169102", 8000, 0, 0},         {"20260202", "161901", 100000, 40000, 0},
                {"20260202", "160105", 80000, 0, 0},        {"20260111", "161901", 30000, 10000, 5000},
                {"20260111", "160105", 10000, 0, 0},        {"20260111", "169101", 5000, 0, 0}};
  // The first number of a pair is answered as close_price and the second as last_price: 161901
  // closes at 1.025 and last traded at 1.031. A code without an entry is answered with 0 for both.
  d.quotations = {{"161901", {1.025, 1.031}}, {"160105", {2.310, 2.305}}, {"169101", {1.000, 1.000}},
                  {"169102", {1.000, 1.000}}};
  // Configuration items the windows read; an item not here is not found.
  d.configItems = {};

  // The day's orders so far.
  auto order = [&d](int no, int time, const SimClient& c, const std::string& code, int flag, double amount,
                    double balance, const std::string& status, int sends) {
    SimOrder o;
    o.entrustNo = no;
    o.initDate = d.initDate;
    o.currTime = time;
    o.branch = c.branch;
    o.fundAccount = c.fundAccount;
    o.exchangeType = "2";
    // StockAccount gives the first account on the exchange, so the orders of 20260101 carry
    // 0123456789 and never its second one, 0123456798.
    o.stockAccount = SimBackOffice::StockAccount(c, "2");
    o.stockCode = code;
    o.businessFlag = flag;
    o.amount = amount;
    o.balance = balance;
    o.status = status;
    o.sendCount = sends;
    o.positionStr = std::to_string(no);
    return o;
  };
  // The subscription carries its money in balance and leaves amount 0; the others do the reverse.
  // Building these orders takes nothing from the holdings or the money above, which already stand
  // as the day's figures.
  d.orders = {order(901, 93015, person, "161901", kSplitFlag, 2000, 0, "0", 0),
              order(902, 94502, person, "161901", kMergeFlag, 1000, 0, "2", 1),
              order(903, 101230, organ, "160105", kConversionFlag, 5000, 0, "2", 1),
              order(904, 103000, person, "169101", kSubscriptionFlag, 0, 10000, "2", 1),
              order(905, 104500, second, "161901", kSplitFlag, 2000, 0, "0", 0),
              order(906, 105000, second, "161901", kMergeFlag, 1000, 0, "2", 1)};
  // Starts above 901 to 906, so a newly placed order can't share a number with one of these and
  // FindOrder stays unambiguous.
  d.nextEntrustNo = 1001;
  SeedEtfs(d);
  SeedUStocks(d);
  return d;
}

// The handlers capture this and read data when a request comes in, so a test may change data after
// construction and the next answer shows it.
SimBackOffice::SimBackOffice() : data(SimData::Sample()) {
  DefineClientFunctions();
  DefineFundFunctions();
  DefineOrderFunctions();
  DefineEtfFunctions();
  DefineUStockFunctions();
}

// ---- lookups

SimClient* SimBackOffice::FindClient(const std::string& fundAccount) {
  // Matches the fund account only, not the client id. The pointer goes into data.clients and holds
  // only until that vector is resized; null means no such client.
  for (SimClient& c : data.clients)
    if (c.fundAccount == fundAccount) return &c;
  return nullptr;
}

// An empty exchangeType matches any exchange, and then the first fund with the code wins.
SimFund* SimBackOffice::FindFund(const std::string& exchangeType, const std::string& code) {
  for (SimFund& f : data.funds)
    if (f.code == code && (exchangeType.empty() || f.exchangeType == exchangeType)) return &f;
  return nullptr;
}

// Null means the client never held the code, which callers must tell apart from a holding whose
// amounts have gone down to zero.
SimHolding* SimBackOffice::FindHolding(const std::string& fundAccount, const std::string& code) {
  for (SimHolding& h : data.holdings)
    if (h.fundAccount == fundAccount && h.code == code) return &h;
  return nullptr;
}

// Unlike FindHolding this never fails: it adds a row with default amounts when there is none.
// Adding may move the vector, so pointers and references to other holdings taken before the call
// must not be used after it.
SimHolding& SimBackOffice::Holding(const std::string& fundAccount, const std::string& code) {
  if (SimHolding* h = FindHolding(fundAccount, code)) return *h;
  data.holdings.push_back(SimHolding{fundAccount, code});
  return data.holdings.back();
}

SimOrder* SimBackOffice::FindOrder(int entrustNo) {
  for (SimOrder& o : data.orders)
    if (o.entrustNo == entrustNo) return &o;
  return nullptr;
}

SimEtf* SimBackOffice::FindEtf(const std::string& code) {
  for (SimEtf& e : data.etfs)
    if (e.code == code) return &e;
  return nullptr;
}

// The first account listed on the exchange, or an empty string when the client has none there, as
// for 20260202 on exchange "9".
std::string SimBackOffice::StockAccount(const SimClient& c, const std::string& exchangeType) {
  for (const auto& [exchange, account] : c.stockAccounts)
    if (exchange == exchangeType) return account;
  return {};
}

// Checks every account on the exchange, not just the first: 20260101 may order with 0123456798 on
// "2", but the same number on "1" is refused.
bool SimBackOffice::HoldsStockAccount(const SimClient& c, const std::string& exchangeType, const std::string& account) {
  for (const auto& [exchange, held] : c.stockAccounts)
    if (exchange == exchangeType && held == account) return true;
  return false;
}

// Takes the order by value and overwrites its number, so whatever the caller put into entrustNo is
// lost. The first order placed on the sample data gets 1001, the next 1002. Pointers from
// FindOrder don't outlive the call, since the book may move as it grows.
int SimBackOffice::PlaceOrder(SimOrder order) {
  order.entrustNo = data.nextEntrustNo++;
  // Zero and empty mean "not given": the order then gets the data set's date and its own number as
  // position string, while values the caller did set are kept.
  if (order.initDate == 0) order.initDate = data.initDate;
  if (order.positionStr.empty()) order.positionStr = std::to_string(order.entrustNo);
  data.orders.push_back(order);
  return order.entrustNo;
}

Reply SimBackOffice::Handle(const Request& request) {
  // Counted before the lookup, so requests for functions without a handler count as well.
  ++requests;
  if (echo) std::fputs(DescribeRequest(request).c_str(), stdout);
  auto it = functions_.find(request.functionId);
  if (it != functions_.end()) return it->second(request);
  // A function nobody defined gets an empty answer, not an error, so a missing handler shows up as
  // missing data rather than as a failed request.
  return Reply::Empty();
}

// ---- the clients, their accounts, configuration and system arguments

void SimBackOffice::DefineClientFunctions() {
  // The system arguments of the vouchers' titles.
  Define(110002, [this](const Request&) {
    return Reply::Rows(RowsOf({"branch_no", "company_name", "init_date"}, {{8, data.companyName, data.initDate}}));
  });
  // One configuration item by number.
  Define(110006, [this](const Request& r) {
    // A missing or unreadable number becomes 0 and is then looked up like any other.
    auto it = data.configItems.find(rt::StrToIntDef(SimField(r, "config_no"), 0));
    if (it == data.configItems.end()) return Reply::Empty();
    return Reply::Rows(RowsOf({"config_no", "config_value"}, {{it->first, it->second}}));
  });
  // Where the client is: by fund account, stock account or client id.
  Define(144029, [this](const Request& r) {
    const std::string content = SimField(r, "account_content");
    for (const SimClient& c : data.clients) {
      // Stays "1" for a fund account or client id; a matching stock account replaces it with its
      // exchange. So 0900012345 gives "9", 20260101 gives "1", and A123456789 also gives "1",
      // being on that exchange.
      std::string contentType = "1";
      bool found = c.fundAccount == content || c.clientId == content;
      for (const auto& [exchange, account] : c.stockAccounts)
        if (account == content) found = true, contentType = exchange;
      if (!found) continue;
      return Reply::Rows(RowsOf({"fund_account", "branch_no", "client_id", "sysnode_version", "sysnode_id",
                                 "asset_prop", "content_type", "account_content", "info_str"},
                                {{c.fundAccount, c.branch, c.clientId, "30", c.sysnode, c.assetProp, contentType,
                                  content, "00"}}));
    }
    return NotFound("客户资产账号不存在");
  });
  Define(144067, [](const Request&) { return Reply::Rows(RowsOf({"sysnode_version"}, {{"30"}})); });
  Define(143011, [this](const Request& r) {
    const SimClient* c = FindClient(SimField(r, "fund_account"));
    if (!c) return NotFound("客户信息不存在");
    return Reply::Rows(RowsOf({"client_id", "branch_no", "client_name", "full_name", "organ_flag", "id_kind", "id_no",
                               "client_status", "fund_account", "corp_risk_level"},
                              {{c->clientId, c->branch, c->name, c->name, c->organFlag, c->idKind, c->idNo, c->status,
                                c->fundAccount, c->riskLevel}}));
  });
  Define(144032, [this](const Request& r) {
    const SimClient* c = FindClient(SimField(r, "fund_account"));
    if (!c) return NotFound("客户资产账号不存在");
    return Reply::Rows(RowsOf({"client_id", "branch_no", "client_group", "asset_prop", "fundacct_status",
                               "restriction"},
                              {{c->clientId, c->branch, c->clientGroup, c->assetProp, c->status, ""}}));
  });
  Define(143014, [this](const Request& r) {
    // An unknown client id leaves this empty, and the answer is a success with no rows.
    std::vector<std::vector<rt::Variant>> rows;
    for (const SimClient& c : data.clients)
      if (c.clientId == SimField(r, "client_id")) rows.push_back({c.fundAccount});
    return Reply::Rows(RowsOf({"fund_account"}, rows));
  });
  Define(150050, [this](const Request& r) {
    const SimClient* c = FindClient(SimField(r, "fund_account"));
    std::vector<std::vector<rt::Variant>> rows;
    const std::string exchangeType = SimField(r, "exchange_type");
    // An unknown client gets no rows rather than an error. For 20260101, exchange "2" gives two
    // rows and an empty exchange all four.
    if (c)
      for (const auto& [exchange, account] : c->stockAccounts)
        if (exchangeType.empty() || exchange == exchangeType)
          rows.push_back({c->branch, account, exchange, c->fundAccount, "1", "0", c->name, c->idNo});
    return Reply::Rows(RowsOf({"branch_no", "stock_account", "exchange_type", "fund_account", "main_flag",
                               "holder_status", "holder_name", "id_no"},
                              rows));
  });
  // The client's password for a function.
  Define(120000, [this](const Request& r) {
    const SimClient* c = FindClient(SimField(r, "fund_account"));
    // An unknown account and a wrong password give the same answer, so the caller can't tell which
    // it was.
    if (!c || r.Str("password") != c->tradePassword) return Reply::Fail(-51, "客户密码错误");
    return Reply::Empty();
  });
  // The client's money.
  Define(201044, [this](const Request& r) {
    const SimClient* c = FindClient(SimField(r, "fund_account"));
    if (!c) return NotFound("客户资产账号不存在");
    // Both columns come from enableBalance, so a subscription lowers them together: after one of
    // 10000, account 20260101 shows 190000 in each.
    return Reply::Rows(RowsOf({"enable_balance", "current_balance"}, {{c->enableBalance, c->enableBalance}}));
  });
}

// ---- the fund windows

void SimBackOffice::DefineFundFunctions() {
  // The code lookup: funds, ETFs and component stocks.
  Define(112029, [this](const Request& r) {
    const std::string code = SimField(r, "stock_code");
    std::vector<std::vector<rt::Variant>> rows;
    for (const SimFund& f : data.funds)
      if (f.code == code) rows.push_back({f.code, f.name, f.exchangeType});
    for (const SimEtf& e : data.etfs) {
      if (e.code == code) rows.push_back({e.code, e.name, e.exchangeType});
      // A component is added only while nothing was found, so a stock in several baskets is listed
      // once, with the exchange of the first ETF holding it.
      for (const SimComponent& c : e.basket)
        if (c.code == code && rows.empty()) rows.push_back({c.code, c.name, e.exchangeType});
    }
    return Reply::Rows(RowsOf({"stock_code", "stock_name", "exchange_type"}, rows));
  });
  // The stock query of a client's holding.
  Define(250002, [this](const Request& r) {
    const std::string code = SimField(r, "stock_code"), exchange = SimField(r, "exchange_type");
    const SimClient* c = FindClient(SimField(r, "fund_account"));
    std::string name, type = "L", exchangeType = exchange;
    // Funds come before ETFs, and the exchange answered is that of the security found, which fills
    // in an empty one from the request. The name stays empty when neither matches, and that is the
    // test for not found below.
    if (const SimFund* f = FindFund(exchange, code)) name = f->name, type = f->stockType, exchangeType = f->exchangeType;
    else if (const SimEtf* e = FindEtf(code)) name = e->name, type = "T", exchangeType = e->exchangeType;
    if (name.empty() || !c) return NotFound("证券代码不存在");
    const SimHolding* h = FindHolding(c->fundAccount, code);
    // A client without the holding still gets a row, with zero amounts, because a subscription
    // needs the security's data before anything is held.
    const double enable = h ? h->enable : 0;
    const auto quote = data.quotations.count(code) ? data.quotations.at(code) : std::pair<double, double>{0, 0};
    return Reply::Rows(RowsOf({"exchange_type", "stock_account", "stock_code", "stock_name", "stock_type",
                               "enable_amount", "enable_amount2", "current_amount", "store_unit", "close_price",
                               "last_price", "money_type"},
                              {{exchangeType, StockAccount(*c, exchangeType), code, name, type, enable, enable, enable,
                                1, quote.first, quote.second, "0"}}));
  });
  // The fund-code information: the main fund, the status and the units.
  Define(112303, [this](const Request& r) {
    const SimFund* f = FindFund(SimField(r, "exchange_type"), SimField(r, "stock_code"));
    if (!f) return Reply::Empty();
    // For 150901 this finds 161901, whose name is answered in place of the fund's own; the fund's
    // own name serves when the main fund isn't in the data.
    const SimFund* main = FindFund(f->exchangeType, f->mainCode);
    return Reply::Rows(RowsOf({"main_stockcode", "stock_name", "fund_status", "app_unit", "redemption_unit"},
                              {{f->mainCode, main ? main->name : f->name, f->fundStatus, f->appUnit,
                                f->redemptionUnit}}));
  });
  Define(112028, [this](const Request& r) {
    const SimFund* f = FindFund(SimField(r, "exchange_type"), SimField(r, "stock_code"));
    if (!f) return Reply::Empty();
    return Reply::Rows(RowsOf({"stock_code", "stock_name", "stock_type"}, {{f->code, f->name, f->stockType}}));
  });
  // The holding's amounts: enable, splittable and mergeable; 250062 for the
  // subscription and redemption window.
  for (std::int32_t id : {250202, 250062})
    Define(id, [this](const Request& r) {
      const SimHolding* h = FindHolding(SimField(r, "fund_account"), SimField(r, "stock_code"));
      if (!h) return Reply::Empty();
      return Reply::Rows(
          RowsOf({"enable_amount", "split_amount", "merge_amount"}, {{h->enable, h->splittable, h->mergeable}}));
    });

  // The orders: each takes what it moves and goes into the order book.
  auto business = [this](int flag, const std::string& amountColumn,
                         std::function<std::string(SimClient&, SimHolding*, double)> take) {
    // Flag, column and take are copied, since the handler runs long after this call has returned;
    // a reference to them would dangle.
    return [this, flag, amountColumn, take](const Request& r) {
      SimClient* c = FindClient(SimField(r, "fund_account"));
      const std::string code = SimField(r, "stock_code");
      // Missing or unreadable text becomes 0, which the check for a positive amount then refuses
      // with -60.
      const double amount = rt::StrToFloatDef(SimField(r, amountColumn), 0);
      if (!c || !FindFund(SimField(r, "exchange_type"), code)) return NotFound("证券代码不存在");
      if (!HoldsStockAccount(*c, SimField(r, "exchange_type"), SimField(r, "stock_account")))
        return Reply::Fail(-7, "账户不存在");
      if (amount <= 0) return Reply::Fail(-60, "委托数量必须大于零");
      // take both checks and moves, returning the reason when it refuses and an empty string once
      // it has moved the amount. It must stay the last check: a refusal after it would leave the
      // holding or money reduced with no order in the book. The holding passed may be null.
      std::string refused = take(*c, FindHolding(c->fundAccount, code), amount);
      if (!refused.empty()) return Reply::Fail(-61, refused);
      // The number, date and position string are left unset for PlaceOrder to fill.
      SimOrder o;
      o.currTime = 150000;
      o.branch = c->branch;
      o.fundAccount = c->fundAccount;
      o.exchangeType = SimField(r, "exchange_type");
      o.stockAccount = SimField(r, "stock_account");
      o.stockCode = code;
      o.businessFlag = flag;
      (amountColumn == "entrust_balance" ? o.balance : o.amount) = amount;
      return Reply::Rows(RowsOf({"entrust_no"}, {{std::to_string(PlaceOrder(o))}}));
    };
  };
  // With 20000 splittable, a split of 2000 leaves 18000 and takes 2000 off enable too, while one
  // of exactly 20000 still passes. No other fund is credited.
  Define(250201, business(kSplitFlag, "entrust_amount", [](SimClient&, SimHolding* h, double amount) {
           if (!h || amount > h->splittable) return std::string("可拆数量不足");
           h->splittable -= amount;
           h->enable -= amount;
           return std::string();
         }));
  Define(250200, business(kMergeFlag, "entrust_amount", [](SimClient&, SimHolding* h, double amount) {
           if (!h || amount > h->mergeable) return std::string("可合数量不足");
           h->mergeable -= amount;
           h->enable -= amount;
           return std::string();
         }));
  Define(250203, business(kConversionFlag, "entrust_amount", [](SimClient&, SimHolding* h, double amount) {
           if (!h || amount > h->enable) return std::string("可用数量不足");
           h->enable -= amount;
           return std::string();
         }));
  // The one business that moves money. The holding is ignored, so a client who holds nothing may
  // subscribe, and none is created; the whole balance may be spent.
  Define(250209, business(kSubscriptionFlag, "entrust_balance", [](SimClient& c, SimHolding*, double balance) {
           if (balance > c.enableBalance) return std::string("可用资金不足");
           c.enableBalance -= balance;
           return std::string();
         }));
  // Limited by enable, as the conversion is, and the client's money is not raised by it.
  Define(250210, business(kRedemptionFlag, "entrust_amount", [](SimClient&, SimHolding* h, double amount) {
           if (!h || amount > h->enable) return std::string("可用数量不足");
           h->enable -= amount;
           return std::string();
         }));
}

}  // namespace host
