#pragma once
// What the tests of the order query and re-send windows share: the orders and
// returns the back end answers, a host whose lists name the businesses and
// statuses, and the client of the account flow (af::Client) accepted.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "account_fixture.h"
#include "forms/stdctrls.h"
#include "runtime/strings.h"

namespace of {

using af::Reply;
using af::RowsOf;

constexpr int kOrders = 250204;
constexpr int kReturns = 250208;

// An order as 250204 answers it.
struct Order {
  int entrustNo = 0;
  std::string status = "2";
  int flag = 85;
  int branch = 8;
  std::string exchange = "2";
  std::string position = "";  // position_str
  std::string code = "150001";
  double balance = 1234.5;
  double amount = 1000;
  std::string fundAccount = "10001";
};

inline host::Packet OrderRows(const std::vector<Order>& orders) {
  std::vector<std::vector<rt::Variant>> rows;
  for (const Order& o : orders)
    rows.push_back({o.branch, o.fundAccount, 93015, o.exchange, "0123456789", o.code, o.flag, o.entrustNo, o.balance,
                    o.amount, 1, "0", o.status, o.position});
  return RowsOf({"branch_no", "fund_account", "curr_time", "exchange_type", "stock_account", "stock_code",
                 "business_flag", "entrust_no", "entrust_balance", "entrust_amount", "send_count", "search_flag",
                 "entrust_status", "position_str"},
                rows);
}

// An order of the cancel window as its 250204 answers it.
struct CancelOrder {
  int entrustNo = 0;
  int flag = 85;
  std::string status = "0";
  std::string code = "150001";
  std::string stockAccount = "0123456789";
  std::string exchange = "2";
  double amount = 1000;
  double balance = 0;
  std::string fundAccount = "10001";
};

inline host::Packet CancelOrderRows(const std::vector<CancelOrder>& orders) {
  std::vector<std::vector<rt::Variant>> rows;
  for (const CancelOrder& o : orders)
    rows.push_back({20261226, o.entrustNo, o.fundAccount, o.flag, o.exchange, o.stockAccount, o.code, o.balance, o.amount,
                    o.status});
  return RowsOf({"init_date", "entrust_no", "fund_account", "business_flag", "exchange_type", "stock_account",
                 "stock_code", "entrust_balance", "entrust_amount", "entrust_status"},
                rows);
}

// A host whose lists name the cancel window's businesses and statuses.
inline host::HostProfile CancelProfile() {
  host::HostProfile p = host::HostProfile::Sample();
  p.businesses.insert(p.businesses.end(), {{85, "基金分拆"}, {86, "基金合并"}, {36, "基金转换"}});
  for (auto [code, caption] : std::vector<std::pair<std::string, std::string>>{{"0", "未报"}, {"2", "已报"}, {"V", "待报"}})
    p.dictionary.push_back({"entrust_status", code, caption});
  return p;
}

// A return as 250208 answers it.
struct Return {
  std::string serial = "S1";
  std::string dealStatus = "0";
  std::string info = "已处理";
};

inline host::Packet ReturnRows(const std::vector<Return>& returns) {
  std::vector<std::vector<rt::Variant>> rows;
  for (const Return& r : returns)
    rows.push_back({8, 150000, "10001", "2", "0123456789", "150001", 85, 1000.0, 12.5, r.info, r.serial, r.dealStatus});
  return RowsOf({"branch_no", "return_time", "fund_account", "exchange_type", "stock_account", "stock_code",
                 "business_flag", "entrust_amount", "entrust_balance", "return_info", "search_serialno",
                 "ofdeal_status"},
                rows);
}

inline host::HostProfile Profile() {
  host::HostProfile p = host::HostProfile::Sample();
  p.businesses.insert(p.businesses.end(), {{85, "基金分拆"}, {86, "基金合并"}, {36, "基金转换"}});
  for (auto [name, code, caption] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {"entrust_status", "2", "已报"},
           {"exchange_type", "2", "深圳"},
           {"exchange_type", "9", "特转"},
           {"open_sz_exchange_type", "2", "深市"}})
    p.dictionary.push_back({name, code, caption});
  return p;
}

// Answers the account flow for each of the clients, by the account asked for
// (a client id or an account of nobody's is not located).
inline void AnswerClients(host::ScriptedBackEnd& backend, const std::vector<af::Client>& clients) {
  auto find = [clients](const host::Request& r, const char* field) -> const af::Client* {
    const std::string account = rt::Trim(r.Str(field));
    for (const af::Client& c : clients)
      if (c.fundAccount == account) return &c;
    return nullptr;
  };
  auto answer = [find](const char* field, host::Packet (*rows)(const af::Client&)) {
    return [find, field, rows](const host::Request& r) {
      const af::Client* c = find(r, field);
      return c ? Reply::Rows(rows(*c)) : Reply::Fail(-1, "账号不存在");
    };
  };
  backend.Compute(144029, answer("account_content", af::LocationRows));
  backend.Compute(144032, answer("fund_account", af::AccountRows));
  backend.Compute(143011, answer("fund_account", af::ClientRows));
  backend.Compute(143014, answer("fund_account", af::FundAccountRows));
  backend.Compute(150050, answer("fund_account", af::HolderRows));
}

// The entrust numbers of the view's rows, and of its ticked rows.
inline std::vector<int> Rows(const TQd08ListView* view, bool tickedOnly = false) {
  std::vector<int> out;
  for (int i = 0; i < view->ItemCount(); ++i) {
    const TListItem* item = view->Items(i);
    if (!tickedOnly || item->Checked) out.push_back(std::stoi(item->SubItems[6]));
  }
  return out;
}
inline void Tick(TQd08ListView* view, std::vector<int> rows) {
  for (int i : rows) view->Items(i)->Checked = true;
}

// Each named column of the request holds its value.
inline void ExpectColumns(const host::Request& r, const std::vector<std::pair<std::string, std::string>>& columns) {
  for (const auto& [name, value] : columns) EXPECT_EQ(r.Str(name), value) << name;
}

}  // namespace of
