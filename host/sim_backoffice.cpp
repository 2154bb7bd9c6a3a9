#include "sim_backoffice.h"

#include <cstdio>

#include "host.h"
#include "runtime/strings.h"

namespace host {

namespace {

std::string Field(const Request& r, const std::string& name) { return rt::Trim(r.Str(name)); }

Reply NotFound(const std::string& what) { return Reply::Fail(-1, what); }

}  // namespace

SimBackOffice::SimBackOffice() {
  clients = {SimClient{"20260101", "100801", "张三", "0", "110101199001011234", 8, 3, 1, "0", "0", "135790",
                       {{"2", "0123456789"}, {"9", "0900012345"}}}};
  funds = {SimFund{"2", "161901", "示例分级", "161901", "L", "0"},
           SimFund{"2", "150901", "示例分级A", "161901", "L", "0"}};
  holdings = {SimHolding{"20260101", "161901", 50000, 20000, 0}, SimHolding{"20260101", "150901", 8000, 0, 8000}};

  // The system arguments of the voucher's title.
  functions_[110002] = [](const Request&) {
    return Reply::Rows(RowsOf({"branch_no", "company_name", "init_date"}, {{8, "示例证券", 20261226}}));
  };
  // Where the client is: by fund account, stock account or client id.
  functions_[144029] = [this](const Request& r) {
    const std::string content = Field(r, "account_content");
    for (const SimClient& c : clients) {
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
  };
  functions_[144067] = [](const Request&) { return Reply::Rows(RowsOf({"sysnode_version"}, {{"30"}})); };
  functions_[143011] = [this](const Request& r) {
    const SimClient* c = FindClient(Field(r, "fund_account"));
    if (!c) return NotFound("客户信息不存在");
    return Reply::Rows(RowsOf({"client_id", "branch_no", "client_name", "full_name", "organ_flag", "id_kind", "id_no",
                               "client_status", "fund_account"},
                              {{c->clientId, c->branch, c->name, c->name, "0", c->idKind, c->idNo, c->status,
                                c->fundAccount}}));
  };
  functions_[144032] = [this](const Request& r) {
    const SimClient* c = FindClient(Field(r, "fund_account"));
    if (!c) return NotFound("客户资产账号不存在");
    return Reply::Rows(RowsOf({"client_id", "branch_no", "client_group", "asset_prop", "fundacct_status",
                               "restriction"},
                              {{c->clientId, c->branch, c->clientGroup, c->assetProp, c->status, ""}}));
  };
  functions_[143014] = [this](const Request& r) {
    std::vector<std::vector<rt::Variant>> rows;
    for (const SimClient& c : clients)
      if (c.clientId == Field(r, "client_id")) rows.push_back({c.fundAccount});
    return Reply::Rows(RowsOf({"fund_account"}, rows));
  };
  functions_[150050] = [this](const Request& r) {
    const SimClient* c = FindClient(Field(r, "fund_account"));
    std::vector<std::vector<rt::Variant>> rows;
    const std::string exchangeType = Field(r, "exchange_type");
    if (c)
      for (const auto& [exchange, account] : c->stockAccounts)
        if (exchangeType.empty() || exchange == exchangeType)
          rows.push_back({c->branch, account, exchange, c->fundAccount, "1", "0"});
    return Reply::Rows(
        RowsOf({"branch_no", "stock_account", "exchange_type", "fund_account", "main_flag", "holder_status"}, rows));
  };
  // The client's password for a function.
  functions_[120000] = [this](const Request& r) {
    const SimClient* c = FindClient(Field(r, "fund_account"));
    if (!c || r.Str("password") != c->tradePassword) return Reply::Fail(-51, "客户密码错误");
    return Reply::Empty();
  };

  // Codes, stock information, fund-code information and holdings.
  functions_[112029] = [this](const Request& r) {
    std::vector<std::vector<rt::Variant>> rows;
    for (const SimFund& f : funds)
      if (f.code == Field(r, "stock_code")) rows.push_back({f.code, f.name, f.exchangeType});
    return Reply::Rows(RowsOf({"stock_code", "stock_name", "exchange_type"}, rows));
  };
  functions_[250002] = [this](const Request& r) {
    const SimFund* f = FindFund(Field(r, "exchange_type"), Field(r, "stock_code"));
    const SimClient* c = FindClient(Field(r, "fund_account"));
    if (!f || !c) return NotFound("证券代码不存在");
    std::string stockAccount;
    for (const auto& [exchange, account] : c->stockAccounts)
      if (exchange == f->exchangeType) stockAccount = account;
    const SimHolding* h = FindHolding(c->fundAccount, f->code);
    const double enable = h ? h->enable : 0;
    return Reply::Rows(RowsOf({"exchange_type", "stock_account", "stock_code", "stock_name", "stock_type",
                               "enable_amount", "current_amount", "store_unit"},
                              {{f->exchangeType, stockAccount, f->code, f->name, f->stockType, enable, enable, 1}}));
  };
  functions_[112303] = [this](const Request& r) {
    const SimFund* f = FindFund(Field(r, "exchange_type"), Field(r, "stock_code"));
    if (!f) return Reply::Empty();
    const SimFund* main = FindFund(f->exchangeType, f->mainCode);
    return Reply::Rows(RowsOf({"main_stockcode", "stock_name", "fund_status", "app_unit", "redemption_unit"},
                              {{f->mainCode, main ? main->name : f->name, f->fundStatus, 0, 0}}));
  };
  functions_[112028] = [this](const Request& r) {
    const SimFund* f = FindFund(Field(r, "exchange_type"), Field(r, "stock_code"));
    if (!f) return Reply::Empty();
    return Reply::Rows(RowsOf({"stock_code", "stock_name", "stock_type"}, {{f->code, f->name, f->stockType}}));
  };
  functions_[250202] = [this](const Request& r) {
    const SimHolding* h = FindHolding(Field(r, "fund_account"), Field(r, "stock_code"));
    if (!h) return Reply::Empty();
    return Reply::Rows(
        RowsOf({"enable_amount", "split_amount", "merge_amount"}, {{h->enable, h->splittable, h->mergeable}}));
  };

  // The split itself.
  functions_[250201] = [this](const Request& r) {
    SimHolding* h = FindHolding(Field(r, "fund_account"), Field(r, "stock_code"));
    const double amount = rt::StrToFloatDef(Field(r, "entrust_amount"), 0);
    if (amount <= 0) return Reply::Fail(-60, "委托数量必须大于零");
    if (!h || amount > h->splittable) return Reply::Fail(-61, "可拆数量不足");
    h->splittable -= amount;
    h->enable -= amount;
    return Reply::Rows(RowsOf({"entrust_no"}, {{std::to_string(nextEntrustNo_++)}}));
  };
}

const SimClient* SimBackOffice::FindClient(const std::string& fundAccount) const {
  for (const SimClient& c : clients)
    if (c.fundAccount == fundAccount) return &c;
  return nullptr;
}

const SimFund* SimBackOffice::FindFund(const std::string& exchangeType, const std::string& code) const {
  for (const SimFund& f : funds)
    if (f.code == code && (exchangeType.empty() || f.exchangeType == exchangeType)) return &f;
  return nullptr;
}

SimHolding* SimBackOffice::FindHolding(const std::string& fundAccount, const std::string& code) {
  for (SimHolding& h : holdings)
    if (h.fundAccount == fundAccount && h.code == code) return &h;
  return nullptr;
}

Reply SimBackOffice::Handle(const Request& request) {
  std::string line = DescribeRequest(request);
  trace.push_back(line);
  if (echo) std::fputs(line.c_str(), stdout);
  auto it = functions_.find(request.functionId);
  if (it != functions_.end()) return it->second(request);
  return Reply::Empty();
}

}  // namespace host
