// The voucher data: what it loads from the order or the back end, and the
// values it makes of it.
#include "vouchers/stockproof.h"

#include <algorithm>
#include <functional>

#include "frame/utils.h"
#include "proof_support.h"

using host::Reply;
using host::RowsOf;
using pt::BusinessVoucherTest;

namespace {

class StockProofTest : public BusinessVoucherTest {
 protected:
  void SetUp() override {
    BusinessVoucherTest::SetUp();
    proof = std::make_unique<TStockProof>(w);
    proof->Entrust = order.get();
    proof->Data.branch_no = order->BranchNo;
  }
  void TearDown() override {
    proof.reset();
    BusinessVoucherTest::TearDown();
  }
  // The value names of the engine's table, in order.
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (int i = 0; i < AutoPrt().ValueCount(); ++i) out.push_back(AutoPrt().ValueName(i));
    return out;
  }
  // The client of a node of version "40" and its account record, for the
  // loaders that query.
  void AnswerClient() {
    t.backend.Always(144067, Reply::Rows(RowsOf({"sysnode_version"}, {{"40"}})));
    svc::AnswerConfigs(t.backend, {});
    t.backend.On(160208, Reply::Rows(RowsOf({"client_id", "client_name", "id_kind", "id_no", "fund_account"},
                                            {{"C009", "赵六", "1", "G1234567", "10009"}})));
    t.backend.On(144032, Reply::Rows(RowsOf({"client_id", "client_group", "room_code", "en_entrust_way",
                                             "client_rights", "restriction", "fundacct_status"},
                                            {{"C009", 2, 3, "0,1", "A", "", "0"}})));
  }

  std::unique_ptr<TStockProof> proof;
};

}  // namespace

TEST_F(StockProofTest, TheOrderBecomesTheVoucherValuesInTheirOrder) {
  ASSERT_TRUE(proof->LoadData(8, 0, 0, " ", "0", '1', "1"));
  AutoPrt().SetValue("left over", "x");
  proof->FillValues();

  // The report module gets them in this order.
  EXPECT_EQ(Names(),
            (std::vector<std::string>{
                "title",           "date",              "curr_date",         "curr_time",        "op_branch_name",
                "branch_no",       "today",             "current_time",      "year",             "month",
                "day",             "serial_no",         "operator_no",       "station_no",       "entrust_way",
                "op_branch_no",    "client_id",         "fund_account",      "client_name",      "client_status",
                "nationality",     "id_kind",           "id_no",             "fund_card",        "client_group",
                "room_code",       "bank_no",           "allow_entrust_way", "client_rights",    "retriction",
                "open_date",       "zipcode",           "address",           "phonecode",        "stock_account_sha",
                "stock_account_shb", "stock_account_sza", "stock_account_szb", "broker_account", "stock_code",
                "stock_name",      "money_type",        "remark",            "pre_balance",      "occur_balance",
                "balance_capital", "post_balance",      "current_balance",   "foregift_balance", "mortgage_balance",
                "frozen_balance",  "unfrozen_balance",  "enable_balance",    "fetch_balance",    "fetch_cash",
                "asset",           "interest",          "pre_interest",      "pre_fine",         "pre_interest_tax",
                "space",           "start_date",        "valid_date",        "draw_type",        "stock_account",
                "store_unit",      "entrust_no",        "entrust_bs",        "entrust_type",     "entrust_prop",
                "entrust_price",   "entrust_amount",    "entrust_status",    "entrust_num",      "amount_sum",
                "start_no",        "entrust_balance",   "business_balance",  "occur_amount",     "pre_amount",
                "current_amount",  "enable_amount",     "entrust_price_temp", "bond_name",       "entrust_time",
                "end_date",        "valid_time",        "begin_date",        "adventrust_type",  "exchange_name",
                "company_name",    "branch_name",       "busi_name",         "lstentrust",       "component_code",
                "component_name",  "expire_year_rate",  "preterm_year_rate", "purchase_id",      "purchase_name",
                "sopt_code",       "sopt_name"}));

  const std::pair<const char*, const char*> expected[] = {
      {"title", "示例证券总部营业部"},
      {"date", ""},  // the order has no date of its own
      {"op_branch_name", "总部营业部"},
      {"branch_no", "8"},
      {"today", "2026/12/26"},
      {"year", "2026"},
      {"month", "12"},
      {"day", "26"},
      {"serial_no", "3721"},
      {"operator_no", "1001"},
      {"station_no", "1001"},
      {"entrust_way", ""},
      {"op_branch_no", "8"},
      {"client_id", "C001"},
      {"client_name", "王五"},
      {"id_kind", "身份证"},
      {"stock_code", "161706"},
      {"stock_name", "招商成长"},
      {"stock_account", "A000000123"},
      {"remark", "#0"},
      {"entrust_no", "4711"},
      {"entrust_bs", "买入"},
      {"entrust_price", "1.025"},
      {"entrust_amount", "1000(股)"},
      {"store_unit", "股"},
      {"occur_amount", "500"},
      {"pre_amount", "1000"},
      {"entrust_balance", "1025.50"},
      {"occur_balance", "0.00"},
      {"entrust_time", "09:30:05"},
      {"begin_date", "0"},
      {"end_date", "2026/12/26"},
      {"valid_date", "2026/12/26"},
      {"open_date", ""},
      {"expire_year_rate", "0.00000"},
      {"space", " "},
      {"branch_name", "总部营业部"},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(Value(name), value) << name;
  EXPECT_EQ(Value("valid_time"), Value("current_time"));  // now
  EXPECT_EQ(t.backend.Count(110002), 1);
}

TEST_F(StockProofTest, ValueFormats) {
  struct Case {
    const char* what;
    std::function<void(TProofStockData&)> set;
    const char* name;
    const char* value;  // nullptr: not set
  };
  const Case cases[] = {
      {"a time of five digits", [](auto& d) { d.entrust_time = 93005; }, "entrust_time", "09:30:05"},
      {"a time before one o'clock keeps its places", [](auto& d) { d.entrust_time = 3005; }, "entrust_time",
       "00:30:05"},
      {"no entrust time", [](auto& d) { d.entrust_time = 0; }, "entrust_time", nullptr},
      {"an amount without fraction", [](auto& d) { d.occur_amount = 100, d.occur_amount_value = 100.0; },
       "occur_amount", "100"},
      {"an amount with fraction", [](auto& d) { d.occur_amount = 100, d.occur_amount_value = 100.5; },
       "occur_amount", "100.50"},
      {"shares", [](auto& d) { d.store_unit = 1, d.entrust_amount = 1000; }, "entrust_amount", "1000(股)"},
      {"lots", [](auto& d) { d.store_unit = 2, d.entrust_amount = 1000; }, "entrust_amount", "1000(手)"},
      {"lots, the unit", [](auto& d) { d.store_unit = 0; }, "store_unit", "手"},
      {"no begin date", [](auto& d) { d.begin_date = 0; }, "begin_date", "0"},
      {"a begin date", [](auto& d) { d.begin_date = 20250102; }, "begin_date", "2025/01/02"},
      {"no end date is today", [](auto& d) { d.end_date = 0; }, "end_date", "2026/12/26"},
      {"a date that is none", [](auto& d) { d.open_date = 20261399; }, "open_date", "20261399"},
      {"a record date gives today", [](auto& d) { d.date = 20250101; }, "date", "2026/12/26"},
      {"a record date with the order's date", [](auto& d) { d.date = 20250101, d.curr_date = 20250203; }, "date",
       "2025/02/03"},
      {"no record time", [](auto& d) { d.time = 0, d.curr_time = 101010; }, "time", nullptr},
      {"the record's time", [](auto& d) { d.time = 101010; }, "time", "10:10:10"},
      {"the order's time first", [](auto& d) { d.time = 101010, d.curr_time = 80000; }, "time", "08:00:00"},
      {"no current time", [](auto& d) { d.curr_time = 0; }, "curr_time", ""},
      {"a money amount", [](auto& d) { d.occur_balance = -1234.5; }, "occur_balance", "-1234.50"},
      {"a price", [](auto& d) { d.entrust_price = 10.5; }, "entrust_price", "10.500"},
      {"a code without caption", [](auto& d) { d.entrust_bs = '9'; }, "entrust_bs", "9"},
      {"no code", [](auto& d) { d.entrust_bs = '\0'; }, "entrust_bs", ""},
      {"the title of a branch", [](auto& d) { d.branch_no = 12; }, "title", "示例证券西城营业部"},
      {"the title without branch", [](auto& d) { d.branch_no = 0; }, "title", "示例证券总部营业部"},
      {"the branch name of the branch", [](auto& d) { d.branch_no = 12, d.branch_name = "x"; }, "branch_name",
       "西城营业部"},
      {"a branch name without branch stays", [](auto& d) { d.branch_no = 0, d.branch_name = "东城营业部"; },
       "branch_name", "东城营业部"},
      {"an operator's branch of its own", [](auto& d) { d.op_branch_no = 12; }, "op_branch_name", "西城营业部"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    proof->Clear();
    proof->Data.branch_no = 8;
    c.set(proof->Data);
    proof->FillValues();
    EXPECT_EQ(Value(c.name), c.value ? c.value : "(none)");
  }
  proof->Clear();
  proof->Data.occur_balance = -1234.5;
  proof->FillValues();
  EXPECT_EQ(Value("balance_capital"), AmountToCapital(1234.5));
}

TEST_F(StockProofTest, TextsKeepTheirWidthsInGbkBytes) {
  order->ClientName = "欧阳小明天天向上";  // 16 bytes
  order->StockName = "ABC中文名称";        // 11 bytes
  order->StockCode = "1617061";
  ASSERT_TRUE(proof->LoadFromEntrust());
  EXPECT_EQ(proof->Data.client_name, "欧阳小明天天向");
  EXPECT_EQ(proof->Data.stock_name, "ABC中文");
  EXPECT_EQ(proof->Data.stock_code, "161706");
  EXPECT_EQ(proof->Data.fund_account, "10001");
  EXPECT_EQ(proof->Data.valid_time, 0);
}

TEST_F(StockProofTest, KindOneLoadsTheClientAndTheEntrustOfTheBatch) {
  AnswerClient();
  t.backend.On(210112, Reply::Rows(RowsOf({"entrust_no", "operator_no", "stock_account", "stock_code", "stock_name",
                                           "entrust_bs", "entrust_amount", "entrust_price", "store_unit",
                                           "curr_time", "entrust_prop", "entrust_type"},
                                          {{9001, "1002", "A000000123", "161706", "招商成长", "2", 300, 1.1, 1,
                                            140501, "0", "3"}})));

  ASSERT_TRUE(proof->LoadData(12, 0, 55, "10009", "1", '1', "1"));

  const host::Request& q = t.backend.Last(210112);
  EXPECT_EQ(q.Str("branch_no"), "12");
  EXPECT_EQ(q.Str("fund_account"), "10009");
  EXPECT_EQ(q.Str("batch_no"), "55");
  EXPECT_EQ(q.Str("start_batch_no"), "55");
  EXPECT_EQ(q.Str("end_batch_no"), "55");
  const TProofStockData& d = proof->Data;
  EXPECT_EQ(d.client_id, "C009");
  EXPECT_EQ(d.client_name, "赵六");
  EXPECT_EQ(d.id_kind, '1');
  EXPECT_EQ(d.id_no, "G1234567");
  EXPECT_EQ(d.fund_account, "10009");
  EXPECT_EQ(d.client_group, 2);
  EXPECT_EQ(d.room_code, 3);
  EXPECT_EQ(d.allow_entrust_way, "0,1");
  EXPECT_EQ(d.fundacct_status, '0');
  EXPECT_EQ(d.operator_no, "1002");
  EXPECT_EQ(d.entrust_no, 9001);
  EXPECT_EQ(d.entrust_bs, '2');
  EXPECT_EQ(d.entrust_amount, 300);
  EXPECT_EQ(d.entrust_time, 140501);
  EXPECT_EQ(d.entrust_type, '\0');  // only the advance entrust takes it
  EXPECT_EQ(d.valid_time, 0);
}

TEST_F(StockProofTest, AQueryThatGivesNotOneRowStopsTheVoucher) {
  struct Case {
    const char* what;
    int number;
    Reply reply;
    bool result;
    bool asked;
    bool message;
  };
  const host::Packet two = RowsOf({"entrust_no"}, {{1}, {2}});
  const Case cases[] = {
      {"no row", 55, Reply::Empty(), false, true, true},
      {"two rows", 55, Reply::Rows(two), false, true, true},
      {"a failed query", 55, Reply::Fail(-1, "失败"), true, true, false},
      {"no query asked for", kNoEntrustQuery, Reply::Rows(two), true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.backend.Clear();
    AnswerClient();
    t.backend.On(210112, c.reply);
    t.ui.Clear();
    EXPECT_EQ(proof->LoadData(8, 0, c.number, "10009", "1", '1', "1"), c.result);
    EXPECT_EQ(t.backend.Count(210112), c.asked ? 1 : 0);
    const std::vector<std::string> texts = t.ui.Texts();
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "存在多笔记录！") != texts.end(), c.message);
    if (c.message) {
      EXPECT_EQ(t.ui.Last().dlgType, TMsgDlgType::mtInformation);
    }
    EXPECT_EQ(proof->Data.client_id, "C009");  // the client part ran all the same
  }
}

TEST_F(StockProofTest, AClientThatIsNotFoundLeavesTheClientPartEmpty) {
  t.backend.Always(144067, Reply::Rows(RowsOf({"sysnode_version"}, {{"40"}})));
  t.backend.On(160208, Reply::Fail(-10, "客户不存在"));
  t.backend.On(210112, Reply::Rows(RowsOf({"entrust_no"}, {{9001}})));
  ASSERT_TRUE(proof->LoadData(8, 0, 55, "10009", "1", '1', "1"));
  EXPECT_EQ(t.backend.Count(144032), 0);
  EXPECT_EQ(proof->Data.client_id, "");
  EXPECT_EQ(proof->Data.fund_account, "");
  EXPECT_EQ(proof->Data.entrust_no, 9001);
}

TEST_F(StockProofTest, KindThreeReadsTheAdvanceEntrust) {
  AnswerClient();
  t.backend.On(250141, Reply::Rows(RowsOf({"entrust_no", "stock_code", "entrust_type", "curr_time", "begin_date",
                                           "end_date", "adventrust_type", "entrust_bs"},
                                          {{66, "600000", "1", 83000, 20261201, 20261231, "2", "1"}})));
  ASSERT_TRUE(proof->LoadData(8, 20261225, 66, "10009", "3", '1', "1"));
  const host::Request& q = t.backend.Last(250141);
  EXPECT_EQ(q.Str("init_date"), "20261225");
  EXPECT_EQ(q.Str("entrust_no"), "66");
  EXPECT_EQ(q.Str("fund_account"), "10009");
  const TProofStockData& d = proof->Data;
  EXPECT_EQ(d.entrust_no, 66);
  EXPECT_EQ(d.entrust_type, '1');
  EXPECT_EQ(d.valid_time, 83000);
  EXPECT_EQ(d.entrust_time, 83000);
  EXPECT_EQ(d.begin_date, 20261201);
  EXPECT_EQ(d.end_date, 20261231);
  EXPECT_EQ(d.adventrust_type, '2');
  proof->FillValues();
  EXPECT_EQ(Value("valid_time"), "08:30:00");
  EXPECT_EQ(Value("begin_date"), "2026/12/01");
}

TEST_F(StockProofTest, KindFourReadsTheOptionEntrust) {
  AnswerClient();
  t.backend.On(212506, Reply::Rows(RowsOf({"entrust_no", "stock_code", "stock_name", "sopt_code", "sopt_name",
                                           "curr_time", "entrust_amount"},
                                          {{77, "510050", "50ETF", "10001234", "50ETF购12月", 101500, 5}})));
  ASSERT_TRUE(proof->LoadData(8, 0, 77, "10009", "4", '1', "1"));
  const host::Request& q = t.backend.Last(212506);
  EXPECT_EQ(q.Str("exchange_type"), "1");
  EXPECT_EQ(q.Str("report_no"), "77");
  EXPECT_EQ(q.Str("action_in"), "0");
  EXPECT_EQ(q.Str("query_type"), "1");
  const TProofStockData& d = proof->Data;
  EXPECT_EQ(d.stock_code, "100012");     // the option's code, in its field
  EXPECT_EQ(d.stock_name, "50ETF购1");  // 8 bytes
  EXPECT_EQ(d.entrust_amount, 5);
  EXPECT_EQ(d.entrust_time, 101500);
}

TEST_F(StockProofTest, AnotherKindLoadsNothing) {
  const int before = static_cast<int>(t.backend.Requests().size());
  EXPECT_TRUE(proof->LoadData(8, 0, 1, "10009", "2", '1', "1"));
  EXPECT_EQ(static_cast<int>(t.backend.Requests().size()), before);
  EXPECT_EQ(proof->Data.client_id, "");
}
