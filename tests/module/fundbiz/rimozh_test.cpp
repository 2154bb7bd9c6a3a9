// The fund conversion window, driven through its components.
#include "fundbiz/rimozh.h"

#include <gtest/gtest.h>

#include "fund_window.h"

namespace {

using af::Reply;
using af::RowsOf;

// The shared fixture opens the window and supplies the client and fund answers; this one adds only
// the function number under which conversions are sent.
struct ConversionTest : fw::FundWindowTest<TfrmRimozh> {
  ConversionTest() { function = 250203; }
};

TEST_F(ConversionTest, TheGroupsComeFirstAndTheTargetCodeLast) {
  EXPECT_EQ(w->Caption(), "基金盘后业务转换");
  struct Expected {
    const char* name;
    int tabOrder;
  };
  // The order is the path of the Tab key, so the target code is reached last, after the amount.
  for (const Expected& e : {Expected{"gbClient", 0}, {"gbFund", 1}, {"hcmbExchangeType", 2}, {"sedAccount", 3},
                            {"hcbStkAcco", 4}, {"hedStockCode", 5}, {"hedAmount", 6}, {"hedTransCode", 7}})
    EXPECT_EQ(th::Get<TControl>(w, e.name).TabOrder, e.tabOrder) << e.name;
  EXPECT_EQ(th::Text(w, "lbhc"), "转换数量");
  EXPECT_EQ(w->hedStockCode->MaxLength, 6);
  EXPECT_EQ(w->hedTransCode->MaxLength, 6);
  EXPECT_EQ(w->hedTransCode->Scale, 0);
}

TEST_F(ConversionTest, AConversionSendsTheTargetCodeAndKeepsTheLabels) {
  t.backend.Always(250203, Reply::Rows(RowsOf({"entrust_no"}, {{"9001"}})));
  ASSERT_TRUE(EnterClient());
  // Any listed code converts: no main-code query.
  fund.mainCode = "150000";
  // Changes to the fund or client fields take effect in the answers only through this call, so it
  // follows each such change.
  Answer();
  ASSERT_TRUE(EnterCode());
  EXPECT_EQ(t.backend.Count(112303), 0);
  EXPECT_EQ(th::Text(w, "lbStockName"), "示例进取");
  EXPECT_EQ(t.backend.Last(250202).Str("action_in"), "1");
  // An amount far beyond a plausible holding still passes the edit: the window applies no upper
  // limit of its own.
  EXPECT_TRUE(th::Enter(w, "hedAmount", "99999999"));  // the back end judges the amount
  t.backend.Always(112029, Reply::Rows(RowsOf({"stock_code", "stock_name", "exchange_type"},
                                              {{"150002", "示例优先", "2"}})));
  EXPECT_TRUE(th::Enter(w, "hedTransCode", "150002"));
  EXPECT_EQ(t.backend.Last(112029).Str("stock_code"), "150002");
  th::Enter(w, "hedAmount", "800");
  th::Click(w, "btnOK");

  const host::Request& conversion = t.backend.Last(250203);
  std::vector<std::string> columns;
  for (const host::Column& c : conversion.body.columns) columns.push_back(c.name);
  // The first eight columns are skipped and the rest compared in sequence, so a column that is
  // added, lost or moved fails here. The target code stands between the code and the amount.
  EXPECT_EQ(std::vector<std::string>(columns.begin() + 8, columns.end()),
            (std::vector<std::string>{"branch_no", "audit_action", "client_id", "fund_account", "exchange_type",
                                      "stock_account", "stock_code", "trans_code", "entrust_amount", "id_kind",
                                      "id_no"}));
  for (const auto& [column, value] : std::vector<std::pair<std::string, std::string>>{
           {"function_id", "250203"}, {"stock_code", "150001"}, {"trans_code", "150002"},
           {"entrust_amount", "800"}, {"client_id", "C001"}})
    EXPECT_EQ(conversion.Str(column), value) << column;
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"操作成功!|提示|0"}));
  // Success empties the inputs of the order but keeps the client's name and shows the new serial
  // number, so another conversion for the same client can follow.
  for (const char* name : {"sedAccount", "hedStockCode", "hedAmount", "hedTransCode"})
    EXPECT_EQ(th::Text(w, name), "") << name;
  EXPECT_EQ(th::Text(w, "lbSerialNo"), "9001");
  EXPECT_EQ(th::Text(w, "lbClientName"), "张三");
}

TEST_F(ConversionTest, AnEmptyTargetCodeGoesOutEmpty) {
  ASSERT_TRUE(EnterClient());
  ASSERT_TRUE(EnterCode());
  th::Enter(w, "hedAmount", "100");
  th::Click(w, "btnOK");
  // The column has to be present even when the target code was left blank; its value alone would
  // not show that.
  EXPECT_TRUE(t.backend.Last(250203).Has("trans_code"));
  EXPECT_EQ(t.backend.Last(250203).Str("trans_code"), "");
}

TEST_F(ConversionTest, ACodeWithoutHoldingAnswerIsRefusedSilently) {
  ASSERT_TRUE(EnterClient());
  // Called for its effect: it takes the boxes shown so far, so that the next check sees only those
  // of the code entry.
  Boxes();
  t.backend.Always(250202, Reply::Empty());
  EXPECT_FALSE(EnterCode());
  EXPECT_TRUE(Boxes().empty());
  t.backend.Always(250202, Reply::Fail(-5, "无持仓"));
  EXPECT_FALSE(EnterCode());
  // The earlier empty answer added no dialog and the failure adds exactly one, so the window puts
  // no message of its own on top.
  ASSERT_EQ(ui.dialogs.size(), 1u);  // only the send's own error
  EXPECT_NE(ui.dialogs[0].text.find("无持仓"), std::string::npos);
  // Another market is refused with the warning before any query.
  fund.exchangeType = "9";
  Answer();
  Boxes();
  EXPECT_FALSE(EnterCode());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"该证券代码不是指定证券账户市场代码！|警告|0"}));
  client.clientStatus = "1";
  Answer();
  EXPECT_FALSE(EnterClient());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"该客户客户号状态为  冻结!!|警告|0"}));
}

}  // namespace
