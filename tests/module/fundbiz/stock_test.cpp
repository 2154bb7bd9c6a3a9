/*
 * Checks the securities record that a business window fills through one query to the back end. The
 * caller sets exchange type and code, then calls GetStockInfo; a row in the answer overwrites the
 * whole record, the two asked values included. Without a row the call returns false and leaves the
 * record as it was. The tests script the replies on a test host first and then compare the request
 * sent, the fields and the dialogs shown.
 */
#include <gtest/gtest.h>

#include <string>

#include "../services/service_window.h"
#include "catalogue/catalogue.h"
#include "fundbiz/stock.h"

namespace {

using host::Reply;
using host::RowsOf;

// Builds a one-row answer in which only the arguments vary. The fixed values differ from the zeros
// of a new record, for example 1.25 as default price and 1.234 as close price, so a field that was
// not read shows up.
host::Packet StockRow(const std::string& exchangeType, const std::string& stockType, const std::string& code,
                      const std::string& name, double lastPrice) {
  return RowsOf({"exchange_type", "stock_type", "stock_code", "stock_name", "defaultprice_type", "default_price",
                 "par_value", "price_step", "high_amount", "last_price", "money_type", "close_price"},
                {{exchangeType, stockType, code, name, "1", 1.25, 1.0, 10, 1000000, lastPrice, "0", 1.234}});
}

TEST(Stock, StartsEmptyWithTheZeroCharacterAsItsType) {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  TStock s(w);
  EXPECT_EQ(s.OwnerForm, w);
  // The type starts as a string of length one holding the zero character. It is not equal to the
  // empty string, because std::string compares by length and not up to the first zero.
  EXPECT_EQ(s.StockType, std::string(1, '\0'));
  EXPECT_NE(s.StockType, "");
  EXPECT_EQ(s.ExchangeType, '\0');
  EXPECT_EQ(s.StockCode, "");
  EXPECT_EQ(s.LastPrice, 0);
  EXPECT_EQ(t.backend.Requests().size(), 0u);  // nothing asked until GetStockInfo
}

TEST(Stock, AsksByExchangeTypeAndCodeWithTheOperatorHeader) {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  TStock s(w);
  s.ExchangeType = '2';
  s.StockCode = "159901";
  EXPECT_FALSE(s.GetStockInfo('1'));  // the back end's default answer has no row
  const host::Request& r = t.backend.Last(112028);
  EXPECT_EQ(svc::ColumnsOf(r),
            "op_branch_no:I operator_no:S18 op_password:S15 op_station:S64 op_entrust_way:S1 function_id:I "
            "menu_id:I exchange_type:S4 stock_code:S6 stock_type:S4 action_in:I");
  // The same typed columns as the common catalogue lists for the function.
  const TCatalogueFunction* listed = PubCatalogue().Find(112028);
  // Stops the test before the pointer is used; the size check below likewise protects the indexing
  // in the loop.
  ASSERT_NE(listed, nullptr);
  ASSERT_EQ(listed->Columns.size(), r.body.columns.size());
  for (std::size_t i = 0; i < r.body.columns.size(); ++i) {
    EXPECT_EQ(listed->Columns[i].Name, r.body.columns[i].name);
    // The two kinds are separate types, so they are compared through the character behind each.
    EXPECT_EQ(static_cast<char>(listed->Columns[i].Kind), static_cast<char>(r.body.columns[i].type));
  }
  EXPECT_EQ(r.Str("op_branch_no"), "8");
  EXPECT_EQ(r.Str("operator_no"), "1001");
  EXPECT_EQ(r.Str("op_password"), "112233");
  EXPECT_EQ(r.Str("op_station"), "00-16-3E-12-34-56");
  EXPECT_EQ(r.Str("op_entrust_way"), "4");
  EXPECT_EQ(r.Str("function_id"), "112028");
  EXPECT_EQ(r.Str("menu_id"), "830303");
  EXPECT_EQ(r.Str("exchange_type"), "2");
  EXPECT_EQ(r.Str("stock_code"), "159901");
  EXPECT_EQ(r.Str("stock_type"), "");
  EXPECT_EQ(r.Str("action_in"), "2");
  EXPECT_EQ(r.sysNode, 2);
  EXPECT_TRUE(t.ui.dialogs.empty());  // no row is no error of its own

  // An unset exchange type goes out as an empty string, not as a string holding a zero character.
  s.ExchangeType = '\0';
  s.GetStockInfo('1');
  EXPECT_EQ(t.backend.Last(112028).Str("exchange_type"), "");
}

TEST(Stock, TakesEveryFieldFromTheAnswerRowIncludingTheAskedOnes) {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  t.backend.On(112028, Reply::Rows(StockRow("1", "N", "510050", "50ETF", 2.345)));
  TStock s(w);
  // What is asked, type 2 and the code " 51005", differs from the answered 1 and 510050 on
  // purpose: it shows that the row replaces the caller's values.
  s.ExchangeType = '2';
  s.StockCode = " 51005";
  ASSERT_TRUE(s.GetStockInfo('1'));
  EXPECT_EQ(s.ExchangeType, '1');
  EXPECT_EQ(s.StockCode, "510050");
  EXPECT_EQ(s.StockType, "N");
  EXPECT_EQ(s.StockName, "50ETF");
  EXPECT_EQ(s.DefaultPriceType, '1');
  EXPECT_DOUBLE_EQ(s.DefaultPrice, 1.25);
  EXPECT_DOUBLE_EQ(s.ParValue, 1.0);
  EXPECT_EQ(s.PriceStep, 10);
  EXPECT_EQ(s.HighAmount, 1000000);
  EXPECT_DOUBLE_EQ(s.LastPrice, 2.345);
  EXPECT_EQ(s.MoneyType, '0');
  EXPECT_DOUBLE_EQ(s.ClosePrice, 1.234);

  // Empty one-character fields hold the zero character.
  t.backend.On(112028, Reply::Rows(RowsOf({"exchange_type", "stock_type", "stock_code", "money_type"},
                                          {{"", "", "510050", ""}})));
  // The row has only four columns and the call still succeeds; having a row decides, not the
  // number of its columns.
  ASSERT_TRUE(s.GetStockInfo('1'));
  EXPECT_EQ(s.ExchangeType, '\0');
  EXPECT_EQ(s.StockType, std::string(1, '\0'));
  EXPECT_EQ(s.MoneyType, '\0');
}

TEST(Stock, AFailedQueryKeepsTheLastSuccessfulOne) {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  TStock s(w);
  s.ExchangeType = '2';
  s.StockCode = "159901";
  // Fills the record once, so that the failures below have known values to leave alone.
  t.backend.On(112028, Reply::Rows(StockRow("2", "K", "159901", "深100ETF", 3.5)));
  ASSERT_TRUE(s.GetStockInfo('1'));

  struct Case {
    const char* what;
    Reply reply;
    // Dialogs expected: an error or a missing answer is reported once, while an answer without
    // rows is not reported.
    std::size_t dialogs;
  } cases[] = {
      {"back-end error", Reply::Fail(-1, "证券代码不存在"), 1},
      {"no answer", Reply::Silent(), 1},
      {"no row", Reply::Empty(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared in each round, so the count belongs to this case only.
    t.ui.dialogs.clear();
    s.ExchangeType = '1';
    s.StockCode = "999999";
    t.backend.On(112028, c.reply);
    EXPECT_FALSE(s.GetStockInfo('1'));
    EXPECT_EQ(t.ui.dialogs.size(), c.dialogs);
    EXPECT_EQ(s.ExchangeType, '1');  // what the caller set stays
    EXPECT_EQ(s.StockCode, "999999");
    // After a failure the record is mixed: the code is the newly asked 999999, but type, name and
    // prices still belong to 159901. Callers must go by the return value.
    EXPECT_EQ(s.StockType, "K");
    EXPECT_EQ(s.StockName, "深100ETF");
    EXPECT_DOUBLE_EQ(s.LastPrice, 3.5);
    EXPECT_DOUBLE_EQ(s.ClosePrice, 1.234);
  }
}

}  // namespace
