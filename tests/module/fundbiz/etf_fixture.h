#pragma once
// What the tests of the ETF creation and redemption windows share: a window
// opened on a menu with a client in its order, a back end that answers the
// code flow for one ETF (the code lookup, the ETF information, the stock query
// and its quotation, the balance and the basket), and the basket's components.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/stdctrls.h"
#include "fundbiz/RiMo_ETFSg.h"
#include "services/clientinfo.h"
#include "services/entrust.h"
#include "system/files.h"
#include "test_host.h"
#include "text/gbk.h"
#include "vouchers/autoprt.h"

namespace etf {

using host::Reply;
using host::RowsOf;

// The ETF as 112123 answers it.
struct Etf {
  std::string code = "159901";
  std::string channelType = "0";
  int unit = 1000;        // shares per basket
  double cash = 120.5;    // cash difference per basket
  double maxRatio = 0.5;  // maximum cash ratio
  std::string status = "1";
  std::string codeType = "1";
};

inline host::Packet EtfRows(const Etf& e) {
  return RowsOf({"stock_code", "channel_type", "stock_code_0", "stock_code_2", "stock_code_3", "stock_code_4",
                 "exchange_unit", "cash_balance", "max_cash_ratio", "status", "etfcode_type"},
                {{e.code, e.channelType, e.code, "", "", "", e.unit, e.cash, e.maxRatio, e.status, e.codeType}});
}

// The ETF's stock information as the stock query answers it.
struct Stock {
  std::string exchangeType = "2";
  std::string account = "0012345678";
  std::string name = "深100ETF";
  std::string type = "T";
  double enableAmount = 3000;
  double enableAmount2 = 2500;
  double closePrice = 2.0;  // of the stock query
};

inline host::Packet StockRows(const Stock& s, const std::string& code) {
  return RowsOf({"exchange_type", "stock_account", "stock_code", "stock_name", "stock_type", "enable_amount",
                 "enable_amount2", "close_price", "last_price", "money_type", "store_unit"},
                {{s.exchangeType, s.account, code, s.name, s.type, s.enableAmount, s.enableAmount2, s.closePrice,
                  2.1, "0", 1}});
}

// One component of the basket, as 250109 answers it.
struct Component {
  std::string code;
  std::string name;
  int amount;  // per basket
  std::string flag;
  double ratio = 0;
  double balance = 0;  // replacement cash per basket
  int available = 0;
  double close = 0;
};

inline host::Packet BasketRows(const std::vector<Component>& components) {
  std::vector<std::vector<rt::Variant>> rows;
  for (const Component& c : components)
    rows.push_back({c.code, c.name, c.amount, "1", c.flag, c.ratio, c.balance, c.available, c.close});
  return RowsOf({"component_code", "component_name", "component_amount", "component_type", "replace_flag",
                 "replace_ratio", "replace_balance", "issue_amount", "close_price"},
                rows);
}

// A window of the ETF creation's kind opened on a menu, with its client in
// the order: fund account 1001 of branch 8 on system node 5 (or, without
// `withClient`, nobody's: a test enters its client through the account flow).
template <typename Window>
struct EtfWindowTest : ::testing::Test {
  explicit EtfWindowTest(int menuId = kEtfCreationMenu, bool withClient = true) : menu(menuId) {
    t.host->dictionary.Add("open_sh_exchange_type", "1", "上海A股");
    t.host->dictionary.Add("open_sh_exchange_type", "2", "深圳A股");
    FreeVoucherObjects();
    w = t.template Open<Window>(menuId);
    w->SetAssetProp('0');
    w->SetClientSysNode(5);
    if (withClient) PutClient();
    Answer();
  }
  // The client as the account flow leaves him once accepted: in the order,
  // his account shown and accepted (after an order or Cancel cleared the
  // window, the next client is put in again).
  void PutClient() {
    TEntrust& e = *w->Entrust;
    e.BranchNo = 8;
    e.FundAccount = "1001";
    e.ClientId = "C001";
    e.ClientName = "王五";
    e.Password = "135790";
    w->ClientInfo->id_kind = '0';
    w->ClientInfo->id_no = "110101199001011234";
    w->sedAccount->SetText("1001");
    w->Inputs.Of(w->sedAccount)->Accept();
  }
  ~EtfWindowTest() override { FreeVoucherObjects(); }

  // The back end of the code flow for the ETF, the stock and the basket.
  void Answer() {
    t.backend.Always(112029, Reply::Rows(RowsOf({"stock_code", "stock_name", "exchange_type"},
                                                {{etf.code, stock.name, stock.exchangeType}})));
    t.backend.Always(112123, Reply::Rows(EtfRows(etf)));
    for (int id : {250002, 255002}) t.backend.Always(id, Reply::Rows(StockRows(stock, etf.code)));
    t.backend.Always(400, Reply::Rows(RowsOf({"close_price", "last_price"}, {{quoteClose, 2.05}})));
    t.backend.Always(201044, Reply::Rows(RowsOf({"enable_balance"}, {{0.5}})));
    t.backend.Always(250109, Reply::Rows(BasketRows(basket)));
  }
  bool EnterCode() { return th::Enter(w, "hedStockCode", etf.code); }
  bool EnterBaskets(const std::string& n) { return th::Enter(w, "hedEntrustNum", n); }

  // The cells of the basket's rows: caption, then the sub-items.
  std::vector<std::vector<std::string>> BasketCells() {
    std::vector<std::vector<std::string>> out;
    auto& list = th::Get<TQd08ListView>(w, "lvCompStock");
    for (int i = 0; i < list.ItemCount(); ++i) {
      std::vector<std::string> row{list.Items(i)->Caption};
      for (const std::string& s : list.Items(i)->SubItems.Lines()) row.push_back(s);
      out.push_back(row);
    }
    return out;
  }
  std::string Caption(const std::string& label) { return th::Get<TLabel>(w, label).Caption(); }
  bool OkEnabled() { return th::Get<TQd08BitBtn>(w, "btnOK").Enabled(); }
  // OK pressed even where the window keeps it disabled.
  void ForceOk() {
    th::Get<TQd08BitBtn>(w, "btnOK").SetEnabled(true);
    th::Click(w, "btnOK");
  }
  int Orders() { return t.backend.Count(250215) + t.backend.Count(250216); }
  // After a code the window refused: no number of baskets is taken and OK
  // sends nothing.
  void ExpectNothingToOrder() {
    EXPECT_FALSE(EnterBaskets("2"));
    EXPECT_FALSE(OkEnabled());
    ForceOk();
    EXPECT_EQ(Orders(), 0);
  }

  // The vouchers print to a text file the operator names.
  std::string VoucherToFile() {
    const std::string out = t.dir.File("out/voucher.txt");
    t.dir.Write("Trade\\uservouc.ini",
                gbk::FromUtf8("[PRINTER]\r\nPRINTMODE=2\r\n[YYB_]\r\n15012=ETF申赎凭条\r\n[ETF申赎凭条]\r\nSHOW=0\r\n"
                              "DefaultTop=0\r\ncount=1\r\nL1=&entrust_no(-S,2)|&stock_code(-S,6)|&fund_account(-S,4)\r\n"));
    t.ui.AnswerInput(out);
    return out;
  }
  static std::string FileText(const std::string& path) {
    std::string bytes;
    sys::ReadFileBytes(path, bytes);
    return gbk::ToUtf8(bytes);
  }

  int menu;
  th::TestHost t;
  Window* w = nullptr;
  Etf etf;
  Stock stock;
  double quoteClose = 2.0;  // the quotation's close price (the entrust price)
  std::vector<Component> basket = {{"000001", "平安银行", 100, "0", 0, 0, 500, 10.0},
                                   {"000002", "万科A", 200, "1", 0.1, 0, 1000, 5.0}};
};

}  // namespace etf
