#pragma once
// What the tests of the after-hours business windows share: a back end that
// answers the account flow for one client (its location, account record,
// client record, fund accounts and stock holders), the client's data in one
// record a test changes before answering, and the password box typed or
// cancelled.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../services/service_window.h"
#include "forms/stdctrls.h"
#include "services/passwdpop.h"
#include "test_host.h"

namespace af {

using host::Reply;
using host::RowsOf;

// One client of the operator's own branch 8, with one fund account and two
// stock accounts of exchange type 2.
struct Client {
  std::string fundAccount = "10001";
  int branch = 8;
  int sysnode = 3;
  std::string clientId = "C001";
  std::string name = "张三";
  std::string idKind = "0";
  std::string idNo = "110101199001011234";
  int clientGroup = 1;
  std::string clientStatus = "0";   // 143011 client_status
  std::string accountStatus = "0";  // 144032 fundacct_status
  std::string assetProp = "0";
  // What the location answers: content_type and account_content ("" gives the
  // fund account).
  std::string contentType = "1";
  std::string accountContent;
  // The client's fund accounts (143014) and its stock accounts (150050).
  std::vector<std::string> fundAccounts = {"10001"};
  std::vector<std::string> stockAccounts = {"0123456789", "0123456790"};
};

inline host::Packet LocationRows(const Client& c) {
  return RowsOf({"fund_account", "branch_no", "client_id", "sysnode_version", "sysnode_id", "asset_prop",
                 "content_type", "account_content", "info_str"},
                {{c.fundAccount, c.branch, c.clientId, "30", c.sysnode, c.assetProp, c.contentType,
                  c.accountContent.empty() ? c.fundAccount : c.accountContent, "00"}});
}

inline host::Packet AccountRows(const Client& c) {
  return RowsOf({"client_id", "branch_no", "client_group", "asset_prop", "fundacct_status", "restriction"},
                {{c.clientId, c.branch, c.clientGroup, c.assetProp, c.accountStatus, ""}});
}

inline host::Packet ClientRows(const Client& c) {
  return RowsOf({"client_id", "branch_no", "client_name", "full_name", "organ_flag", "id_kind", "id_no",
                 "client_status"},
                {{c.clientId, c.branch, c.name, c.name, "0", c.idKind, c.idNo, c.clientStatus}});
}

inline host::Packet FundAccountRows(const Client& c) {
  std::vector<std::vector<rt::Variant>> rows;
  for (const std::string& a : c.fundAccounts) rows.push_back({a});
  return RowsOf({"fund_account"}, rows);
}

inline host::Packet HolderRows(const Client& c) {
  std::vector<std::vector<rt::Variant>> rows;
  for (const std::string& a : c.stockAccounts) rows.push_back({c.branch, a, "2", c.fundAccount, "1", "0"});
  return RowsOf({"branch_no", "stock_account", "exchange_type", "fund_account", "main_flag", "holder_status"}, rows);
}

// Answers every request of the account flow for the client (replacing what
// was answered before).
inline void AnswerClient(host::ScriptedBackEnd& backend, const Client& c) {
  backend.Always(144029, Reply::Rows(LocationRows(c)));
  backend.Always(144032, Reply::Rows(AccountRows(c)));
  backend.Always(143011, Reply::Rows(ClientRows(c)));
  backend.Always(143014, Reply::Rows(FundAccountRows(c)));
  backend.Always(150050, Reply::Rows(HolderRows(c)));
}

// The password box of the next verification: types the password and confirms.
inline std::function<int(TCustomForm&)> TypePassword(const std::string& password) {
  return [password](TCustomForm& f) {
    th::Enter(&f, "hedPassword", password);
    return mrNone;
  };
}
inline int CancelPassword(TCustomForm& f) {
  th::Click(&f, "btnCancel");
  return mrNone;
}

// Makes a function of the host's list need no password of the client.
inline void NoPassword(th::TestHost& t, int functionId) {
  t.host->functions.Add(TFunctionItem{functionId, "", "0"}, '0');
}

// Texts of the boxes shown since the last call.
inline std::vector<std::string> Shown(th::TestHost& t) {
  std::vector<std::string> texts = t.ui.Texts();
  t.ui.dialogs.clear();
  return texts;
}

}  // namespace af
