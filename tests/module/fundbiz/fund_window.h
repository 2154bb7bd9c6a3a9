#pragma once
// What the tests of the four after-hours fund windows share: the window opened
// on the test host with a client the back end knows, one fund of exchange type
// 2 answered by the code lookup, the stock query, the fund-code information and
// the holding amounts, and the road of one operation.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "account_fixture.h"
#include "forms/application.h"
#include "forms/stdctrls.h"
#include "fundbiz/fundform.h"
#include "services/entrust.h"
#include "services/passwdpop.h"
#include "system/files.h"

namespace fw {

using af::Reply;
using af::RowsOf;

// The fund the code queries answer.
struct Fund {
  std::string code = "150001";
  std::string exchangeType = "2";
  std::string name = "示例进取";
  std::string mainCode = "150001";  // 112303 main_stockcode
  std::string mainName = "示例分级";  // 112303 stock_name
  std::string stockAccount = "0123456789";
  long long enableAmount = 5000;  // 250002
  long long currentAmount = 4800;
  int storeUnit = 1;
  double holdingEnable = 5000, mergeAmount = 3000, splitAmount = 2000;  // 250202
  std::string fundStatus = "0";
  double appUnit = 0, redemptionUnit = 0;
  std::string stockType = "m";  // 112028
};

inline host::Packet LookupRows(const Fund& f) {
  return RowsOf({"stock_code", "stock_name", "exchange_type"}, {{f.code, f.name, f.exchangeType}});
}

inline host::Packet StockRows(const Fund& f) {
  return RowsOf({"exchange_type", "stock_account", "stock_code", "stock_name", "stock_type", "enable_amount",
                 "current_amount", "store_unit"},
                {{f.exchangeType, f.stockAccount, f.code, f.name, "L", f.enableAmount, f.currentAmount,
                  f.storeUnit}});
}

inline host::Packet FundCodeRows(const Fund& f) {
  return RowsOf({"main_stockcode", "stock_name", "fund_status", "app_unit", "redemption_unit"},
                {{f.mainCode, f.mainName, f.fundStatus, f.appUnit, f.redemptionUnit}});
}

inline host::Packet AmountRows(const Fund& f) {
  return RowsOf({"enable_amount", "merge_amount", "split_amount"},
                {{f.holdingEnable, f.mergeAmount, f.splitAmount}});
}

// Every code query of the windows, answered for the fund.
inline void AnswerFund(host::ScriptedBackEnd& backend, const Fund& f) {
  backend.Always(112029, Reply::Rows(LookupRows(f)));
  backend.Always(250002, Reply::Rows(StockRows(f)));
  backend.Always(112303, Reply::Rows(FundCodeRows(f)));
  backend.Always(250202, Reply::Rows(AmountRows(f)));
  backend.Always(250062, Reply::Rows(AmountRows(f)));
  backend.Always(112028, Reply::Rows(RowsOf({"stock_code", "stock_type"}, {{f.code, f.stockType}})));
}

// A UI driver that also runs a probe whenever a box is shown.
struct ProbingUI : th::ScriptedUI {
  int ShowDialog(const TDialogRequest& request) override {
    if (probe) probe(request);
    return th::ScriptedUI::ShowDialog(request);
  }
  std::function<void(const TDialogRequest&)> probe;
};

template <typename T>
struct FundWindowTest : ::testing::Test {
  explicit FundWindowTest(int menuId = 830303) : menu(menuId) {
    ResetQPassState();
    Application().SetUIDriver(&ui);
    af::AnswerClient(t.backend, client);
    AnswerFund(t.backend, fund);
    w = t.Open<T>(menuId);
  }
  ~FundWindowTest() override {
    Application().SetUIDriver(&t.ui);
    ResetQPassState();
  }

  void Answer() {
    af::AnswerClient(t.backend, client);
    AnswerFund(t.backend, fund);
  }
  // Boxes shown since the last call.
  std::vector<std::string> Shown() {
    std::vector<std::string> texts = ui.Texts();
    ui.dialogs.clear();
    return texts;
  }
  // Boxes shown since the last call, each as "text|caption|flags" (a standard
  // dialog: "text|dialog").
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const TDialogRequest& d : ui.dialogs)
      out.push_back(d.kind == TDialogRequest::Kind::MessageDlg ? d.text + "|dialog"
                                                               : d.text + "|" + d.caption + "|" + std::to_string(d.flags));
    ui.dialogs.clear();
    return out;
  }
  // Types the fund account and lets the function go without a password.
  bool EnterClient(const std::string& account = "10001", int kind = 0) {
    af::NoPassword(t, function);
    w->sedAccount->SetInputKind(kind);
    return th::Enter(w, "sedAccount", account);
  }
  bool EnterCode(const std::string& code = "150001") { return th::Enter(w, "hedStockCode", code); }
  // The voucher templates, printed to the file the operator names.
  std::string UseVoucherFile() {
    std::string templates;
    EXPECT_TRUE(sys::ReadFileBytes(std::string(RIMO_SOURCE_DIR) + "/tests/module/vouchers/data/proof_uservouc.ini",
                                   templates));
    t.dir.Write("Trade\\uservouc.ini", templates);
    return t.dir.File("voucher.txt");
  }

  int menu;
  int function = 0;  // the window's business function
  th::TestHost t;
  ProbingUI ui;
  af::Client client;
  Fund fund;
  T* w = nullptr;
};

}  // namespace fw
