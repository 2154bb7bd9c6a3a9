/*
 * Runs the stock subscription export window against a simulated host and reads the DBF files it
 * writes back from disk. A run checks the declaration day, loads the subscription rows, looks up
 * holders and share limits, registers each row with the backend and writes one record per split
 * part. The fixture opens the window, fills its inputs and queues backend answers; each test then
 * clicks the export button and compares requests, dialogs, progress and file records. Answers must
 * be in place before the action that asks for them, since the window sends its queries while that
 * action runs. Later tests inject work into the middle of a wait, to check that a run keeps its
 * window, inputs and rows until it has ended.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/application.h"
#include "frame/qddbf.h"
#include "fundbiz/RiMo_ETFUStockReport.h"
#include "locked_file.h"
#include "system/files.h"
#include "test_host.h"

namespace {

using host::Reply;
using host::RowsOf;
using RiMo_ETFUStockReport::ExportFileName;
using RiMo_ETFUStockReport::SplitAmount;

// One subscription row as 250212 answers it.
struct Sub {
  std::string fundAccount, stockAccount, component, componentName;
  int amount;
  // Rows are built positionally, so a test that wants its own rate must also give the branch
  // before it, as in {..., 100, 8, 1.0}.
  int branch = 8;
  // Differs from the 0.005 the registration answers, so a record showing .0050 proves that the
  // rate written is the registration's and not the loaded row's.
  double rate = 0.003;
};

// Only the accounts, the component, the amount, the branch and the rate vary between rows; the
// rest is constant. Values are matched to columns by position, so a column added to the name list
// needs its value at the same place in each row.
host::Packet SubRows(const std::vector<Sub>& subs) {
  std::vector<std::vector<rt::Variant>> rows;
  for (const Sub& s : subs)
    rows.push_back({s.branch, s.fundAccount, s.stockAccount, "2", "159901", "深证ETF", s.component, s.componentName,
                    "", s.amount, "0", "123456", s.rate, 20261226, 93000, 77, "1001"});
  return RowsOf({"branch_no", "fund_account", "stock_account", "exchange_type", "stock_code", "stock_name",
                 "component_code", "component_name", "bank_no", "entrust_amount", "entrust_status", "seat_no",
                 "fare_rate", "entrust_date", "entrust_time", "entrust_no", "entrust_operator"},
                rows);
}

// The records of a DBF file, each as "FIELD=value" texts joined by " ".
std::vector<std::string> Records(const std::string& file, const std::vector<std::string>& fields) {
  // Opens the file afresh instead of asking the window, so the result is what reached the disk. It
  // also fails to give the expected records if a run left the file unreadable.
  TQdDBF dbf;
  dbf.SetFileName(file);
  dbf.Open();
  std::vector<std::string> out;
  // DBF records are numbered from 1, so the loop includes RecordCount() itself; a file with a
  // header and no records gives an empty vector.
  for (std::uint32_t i = 1; i <= dbf.RecordCount(); ++i) {
    dbf.Go(static_cast<int>(i));
    std::string line;
    for (const std::string& f : fields) line += (line.empty() ? "" : " ") + f + "=" + dbf.FieldByName(f)->AsString();
    out.push_back(line);
  }
  dbf.Close();
  return out;
}

// Shared by the window tests. The window is opened once in SetUp and is not deleted here; a test
// that closes it must stop using w, or set it to null before opening another.
struct ExportWindow : ::testing::Test {
  th::TestHost t;
  TfrmRiMo_ETFUStockReport* w = nullptr;
  std::string folder;
  // Agency 12345 followed by the fixed text and the date. The date is not taken from the loaded
  // rows: a run whose load answers nothing uses the same name.
  const std::string file = "12345EFUNDGP20261226.dbf";

  void SetUp() override {
    // Queued before the window is opened because the window asks for its trade centres while
    // opening. A second call to SetUp needs this answer again, so it is queued here and not in a
    // constructor.
    t.backend.On(320515, Reply::Rows(RowsOf({"sysnode_id", "sysnode_name"}, {{2, "深圳交易中心"}, {3, "上海交易中心"}})));
    w = t.Open<TfrmRiMo_ETFUStockReport>();
    folder = t.dir.Path() + "/out";
    // The window does not make a missing output folder, it reports the file as missing, so the
    // folder has to exist before a run.
    sys::ForceDirectories(folder);
  }

  std::string FilePath() const { return folder + "/" + file; }

  // Trade centre 2, every branch, every status, code 159901 on exchange "2",
  // agency 12345 and the output folder.
  void Fill(const std::string& agency = "12345") {
    // The trade centre comes first: until one is chosen no branch is listed, and the empty branch
    // entry on the next line would be refused instead of meaning every branch. The code query is
    // also sent to the node chosen here.
    th::Choose(w, "hcmbTradeCenter", 0);
    th::Enter(w, "hccmbBranchNo", "");
    t.backend.On(850027, Reply::Rows(RowsOf({"exchange_type"}, {{"2"}})));
    th::Enter(w, "hedFStockCode", "159901");
    th::Enter(w, "hccbOutCondition", "");
    // The agency and the folder are only typed, not confirmed as the inputs above are. Clicking
    // the export button confirms them, which lets tests type a bad agency here and see the refusal
    // at the click.
    th::Type(w, "hedcompanyno", agency);
    th::Type(w, "hedOutPath", folder);
    // Drops dialogs raised while filling, so that a test can compare the complete list of texts
    // shown by the run itself.
    t.ui.Clear();
  }

  // A declaration day, the rows, every holder known, the limits and every
  // registration answered from the request (joined seat for fund account 1002).
  void AnswerRun(const std::vector<Sub>& subs, int stockMin, int stockMax) {
    t.backend.On(853069, Reply::Rows(RowsOf({"useable"}, {{"1"}})));
    t.backend.On(250212, Reply::Rows(SubRows(subs)));
    // Computed answers serve any number of requests, so the same setup fits one row or several.
    // Name and id are built from the fund account, which shows in the file which row's holder was
    // written: account 1002 gives the id ending in 1002.
    t.backend.Compute(150050, [](const host::Request& r) {
      return Reply::Rows(RowsOf({"holder_name", "id_no"}, {{"持有人" + r.Str("fund_account"),
                                                           "11010119800101" + r.Str("fund_account")}}));
    });
    t.backend.On(853006, Reply::Rows(RowsOf({"stock_min", "stock_max"}, {{stockMin, stockMax}})));
    t.backend.Compute(250213, [](const host::Request& r) {
      bool joined = r.Str("fund_account") == "1002";
      // An account that is not joined gets two blanks as its joined seat and an empty joined
      // account. Both must count as absent, so that the record falls back to the row's own seat
      // and account.
      return Reply::Rows(RowsOf({"seat_no", "join_seat_no", "stock_account", "join_stock_account", "fare_rate"},
                                {{"123456", joined ? "654321" : "  ", r.Str("stock_account"),
                                  joined ? "A900000001" : "", 0.005}}));
    });
  }
};

TEST(ExportSplit, RecordsStayWithinTheLimitAndCarryTheWholeAmount) {
  struct Case {
    int amount, min, max;
    std::vector<std::int32_t> parts;
  } cases[] = {
      {2500, 100, 1000, {1000, 1000, 500}},
      {2500, 0, 0, {2500}},        // no limits: the whole amount
      {999, 100, 1000, {999}},
      {1000, 100, 1000, {1000}},
      {1050, 100, 1000, {950, 100}},  // a last record of 50 would be below the minimum
      {1100, 100, 1000, {1000, 100}},
      {1101, 100, 1000, {1000, 101}},
      {2050, 100, 1000, {1000, 950, 100}},
      {250, 200, 100, {100, 100, 50}},  // limits where the minimum exceeds the maximum
      {0, 100, 1000, {}},
      {-5, 100, 1000, {}},
  };
  for (const Case& c : cases) {
    // Full records of the maximum are cut first. When the rest is below the minimum, the record
    // before it gives up the difference: 1050 with limits 100 and 1000 would leave 50, so 1000
    // becomes 950 and the last record 100. With 200 and 100 as limits nothing can be shifted, and
    // 250 ends in a record of 50.
    auto parts = SplitAmount(c.amount, c.min, c.max);
    EXPECT_EQ(parts, c.parts) << c.amount << " " << c.min << " " << c.max;
    long long sum = 0;
    for (int p : parts) {
      sum += p;
      // A maximum of 0 means no limit, so the upper bound is only checked from 1 up.
      if (c.max >= 1) {
        EXPECT_LE(p, c.max);
      }
    }
    // Amounts of zero or less give no records at all, so for -5 the sum is 0 and cannot be
    // compared with the amount.
    if (c.amount > 0) {
      EXPECT_EQ(sum, c.amount);
    }
  }
}

TEST(ExportFile, NameIsFolderAgencyCodeAndDate) {
  EXPECT_EQ(ExportFileName("/srv/out", "12345", 20240301), "/srv/out/12345EFUNDGP20240301.dbf");
  // A trailing slash on the folder is not doubled, so both spellings name the same file. An empty
  // agency is accepted and just leaves its part of the name out.
  EXPECT_EQ(ExportFileName("/srv/out/", "12345", 20240301), "/srv/out/12345EFUNDGP20240301.dbf");
  EXPECT_EQ(ExportFileName("/srv/out", "", 20240301), "/srv/out/EFUNDGP20240301.dbf");
  // The agency code names no folder.
  for (const char* bad : {"../..", "a/b", "a\\b", "..", "x..y", "a\nb"})
    EXPECT_EQ(ExportFileName("/srv/out", bad, 20240301), "") << bad;
}

TEST_F(ExportWindow, OpensWithTheTradeCentresAndItsFixedItems) {
  const host::Request& r = t.backend.Last(320515);
  EXPECT_EQ(r.Str("action_in"), "0");
  EXPECT_EQ(r.Str("en_sysnode_version"), "90,96");
  EXPECT_EQ(r.Str("fund_account"), " ");
  // Each item joins the id and the name of one answered row with a bar. The part before the bar is
  // the value, which becomes the node later requests are sent to: item 0 gives node 2, item 1 node
  // 3.
  EXPECT_EQ(w->hcmbTradeCenter->Items.Count(), 2);
  EXPECT_EQ(w->hcmbTradeCenter->Items[0], "2|深圳交易中心");
  EXPECT_EQ(w->hcmbTradeCenter->Items[1], "3|上海交易中心");
  ASSERT_EQ(w->hcbOutType->Items.Count(), 1);
  EXPECT_EQ(w->hcbOutType->Value(), "0");
  ASSERT_EQ(w->hccbOutCondition->Count(), 2);
  EXPECT_EQ(w->hccbOutCondition->Items[0], "0|尚未导出的部分");
  EXPECT_EQ(w->hccbOutCondition->Items[1], "2|已经导出的部分");
  EXPECT_EQ(th::Text(w, "hedStartEntrustNo"), "1");
  EXPECT_FALSE(w->hedStartEntrustNo->Visible());
  EXPECT_EQ(th::Text(w, "hedOutPath"), "");
  // The bar has no range until a run has loaded rows; a completed run over three rows leaves its
  // maximum at 3.
  EXPECT_EQ(w->pbDo->Max, 0);
  EXPECT_EQ(w->pbDo->Position, 0);
  EXPECT_EQ(w->BorderIcons, std::vector<std::string>{"biMinimize"});
  EXPECT_EQ(w->RowCount(), 0);
}

TEST_F(ExportWindow, BranchesAreThoseOfNodeTwoWhicheverTradeCentreWasChosen) {
  // Branch 12 belongs to node 3; the holders are asked on node 2, and so are
  // the branches listed.
  for (int centre : {1, 0}) {
    // Index 1 is node 3 and index 0 is node 2. Taking them in this order shows that the list is
    // the same after both choices, and leaves node 2 chosen for the checks below.
    th::Choose(w, "hcmbTradeCenter", centre);
    EXPECT_EQ(w->hccmbBranchNo->Items.Text(), "8|总部营业部\r\n9|东城营业部\r\n") << centre;
  }
  // Left empty, the filter takes every branch.
  EXPECT_TRUE(th::Enter(w, "hccmbBranchNo", ""));
  EXPECT_EQ(th::Text(w, "hccmbBranchNo"), "8,9");
  EXPECT_TRUE(th::Enter(w, "hccbOutCondition", ""));
  EXPECT_EQ(th::Text(w, "hccbOutCondition"), "0,2");
  EXPECT_TRUE(t.ui.dialogs.empty());
}

TEST_F(ExportWindow, NoBranchToTickIsRefused) {
  // An empty entry stands for every listed branch, which has no meaning while the list is empty.
  // It is refused here so that a run cannot go out with an empty branch filter.
  EXPECT_FALSE(th::Enter(w, "hccmbBranchNo", ""));  // no trade centre chosen: no branch listed
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_EQ(t.ui.Last().text, "营业部代码为空");
  EXPECT_EQ(t.ui.Last().caption, "警告");
  EXPECT_EQ(t.ui.Last().flags, 48);
}

TEST_F(ExportWindow, CodeAsksForItsExchangeTypeOnTheTradeCentre) {
  th::Choose(w, "hcmbTradeCenter", 1);
  // Too short: a message, no request, and the code is not refused.
  EXPECT_TRUE(th::Enter(w, "hedFStockCode", "1599"));
  EXPECT_EQ(t.ui.Texts(), std::vector<std::string>{"必须输入需要正确的代码"});
  EXPECT_EQ(t.ui.Last().caption, "错误");
  EXPECT_EQ(t.ui.Last().flags, 16);
  EXPECT_EQ(t.backend.Count(850027), 0);

  // Two rows for one code, to fix which of them decides: the window keeps the type of the last
  // one.
  t.backend.On(850027, Reply::Rows(RowsOf({"exchange_type"}, {{"1"}, {"2"}})));
  EXPECT_TRUE(th::Enter(w, "hedFStockCode", "159901"));
  const host::Request& r = t.backend.Last(850027);
  EXPECT_EQ(r.Str("exchange_type"), "");
  EXPECT_EQ(r.Str("stock_code"), "159901");
  EXPECT_EQ(r.sysNode, 3);
  EXPECT_EQ(w->CodeExchangeType(), "2");  // the last row wins

  // The same code asks with its type; another code does not inherit it.
  t.backend.On(850027, Reply::Rows(RowsOf({"exchange_type"}, {{"2"}})));
  // The type found by the previous query is sent along when the same code is confirmed again.
  // Typing a different code clears it at once, before any query, so the type of 159901 can never
  // be sent with 510050.
  th::Enter(w, "hedFStockCode", "159901");
  EXPECT_EQ(t.backend.Last(850027).Str("exchange_type"), "2");
  th::Type(w, "hedFStockCode", "510050");
  EXPECT_EQ(w->CodeExchangeType(), "");
  th::Validate(w, "hedFStockCode");  // no row for it
  EXPECT_EQ(t.backend.Last(850027).Str("exchange_type"), "");
  EXPECT_EQ(w->CodeExchangeType(), "");
}

TEST_F(ExportWindow, FolderComesFromTheFolderDialog) {
  // The dialog's answer loses its trailing slash before it reaches the input. Cancelling does not
  // restore the earlier folder, it empties the input.
  t.ui.AnswerPath("/data/out/");
  th::Click(w, "SpeedButton1");
  EXPECT_EQ(th::Text(w, "hedOutPath"), "/data/out");
  EXPECT_EQ(t.ui.prompts.back(), "导出路径..");
  th::Click(w, "SpeedButton1");  // cancelled
  EXPECT_EQ(th::Text(w, "hedOutPath"), "");
  t.ui.AnswerPath("/data/out");
  // Called directly, the last argument decides whether the path ends in a slash. The root is the
  // exception: with false it still comes back as "/", since without its slash nothing would be
  // left.
  EXPECT_EQ(RiMo_ETFUStockReport::SelectExportDirectory("", "x", "", true), "/data/out/");
  t.ui.AnswerPath("/");
  EXPECT_EQ(RiMo_ETFUStockReport::SelectExportDirectory("", "x", "", false), "/");
}

TEST_F(ExportWindow, ExportWritesOneRecordPerPartOfEachRow) {
  Fill();
  // Three rows for three paths: 2500 shares split by the maximum of 1000 into 1000, 1000 and 500;
  // 300 shares of the joined account in one record; and a row of 0 shares that gives no record but
  // is still looked up and registered.
  AnswerRun({{"1001", "0012345678", "000001", "平安银行股份", 2500},
             {"1002", "0087654321", "000002", "万科Ａ", 300},
             {"1003", "0011111111", "000004", "国华网安", 0}},
            100, 1000);
  th::Click(w, "QdBitBtn1");

  const host::Request& day = t.backend.Last(853069);
  EXPECT_EQ(day.Str("exchange_type"), "2");
  EXPECT_EQ(day.Str("stock_code"), "159901");
  EXPECT_EQ(day.Str("stage_kind"), "3");
  EXPECT_EQ(day.sysNode, 2);
  const host::Request& load = t.backend.Last(250212);
  for (auto [name, value] : std::vector<std::pair<std::string, std::string>>{
           {"fund_account", " "}, {"stock_account", ""}, {"exchange_type", "2"}, {"stock_code", "159901"},
           {"component_code", ""}, {"en_entrust_status", "0,2"}, {"en_branch_no", "8,9"},
           {"request_num", "999999999"}, {"position_str", "0"}})
    EXPECT_EQ(load.Str(name), value) << name;
  EXPECT_EQ(load.sysNode, 2);
  // Holders are asked once per row, not once per record: three requests although the first row
  // alone becomes three records. The registrations below are counted the same way.
  ASSERT_EQ(t.backend.Count(150050), 3);
  EXPECT_EQ(t.backend.RequestsOf(150050)[1].Str("stock_account"), "0087654321");
  EXPECT_EQ(t.backend.RequestsOf(150050)[1].sysNode, 2);
  EXPECT_EQ(t.backend.Last(853006).Str("stock_code_3"), "159901");
  ASSERT_EQ(t.backend.Count(250213), 3);
  const host::Request reg = t.backend.RequestsOf(250213)[0];
  EXPECT_EQ(reg.Str("fund_account"), "1001");
  EXPECT_EQ(reg.Str("component_code"), "000001");
  EXPECT_EQ(reg.Str("stock_account"), "0012345678");
  EXPECT_EQ(reg.Str("branch_no"), "8");
  EXPECT_EQ(reg.destBranch, 8);

  // WTBH counts on across rows, so the second row starts at 4. GPJC is 8 bytes wide and holds four
  // of these characters, which cuts 平安银行股份 to 平安银行. ZQZH and ZDXW take the joined account and seat
  // when there are any, as in record 4, while XGZH and XGWD keep the row's own.
  EXPECT_EQ(Records(FilePath(), {"WTBH", "SL", "GPDM", "GPJC", "FYBL", "ZQZH", "ZDXW", "XGZH", "XGWD"}),
            (std::vector<std::string>{
                "WTBH=1 SL=1000 GPDM=000001 GPJC=平安银行 FYBL=.0050 ZQZH=0012345678 ZDXW=123456 XGZH=0012345678 "
                "XGWD=123456",
                "WTBH=2 SL=1000 GPDM=000001 GPJC=平安银行 FYBL=.0050 ZQZH=0012345678 ZDXW=123456 XGZH=0012345678 "
                "XGWD=123456",
                "WTBH=3 SL=500 GPDM=000001 GPJC=平安银行 FYBL=.0050 ZQZH=0012345678 ZDXW=123456 XGZH=0012345678 "
                "XGWD=123456",
                "WTBH=4 SL=300 GPDM=000002 GPJC=万科Ａ FYBL=.0050 ZQZH=A900000001 ZDXW=654321 XGZH=0087654321 "
                "XGWD=123456",
            }));
  EXPECT_EQ(Records(FilePath(), {"ZHMC", "SFZH"})[3], "ZHMC=持有人1002 SFZH=110101198001011002");
  // The first number counts loaded rows and the second counts written records, so the second may
  // be larger: 3 rows gave 3 + 1 + 0 = 4 records.
  EXPECT_EQ(t.ui.Texts(), std::vector<std::string>{"导出完成:共3条,成功导出4条!"});
  EXPECT_EQ(t.ui.Last().caption, "提示");
  EXPECT_EQ(t.ui.Last().flags, 64);
  // The row of 0 shares steps the bar too.
  EXPECT_EQ(w->pbDo->Max, 3);
  EXPECT_EQ(w->pbDo->Position, 3);
  EXPECT_EQ(w->Rows().Count(), 0);  // freed after the run
  EXPECT_EQ(w->FileName(), FilePath());

  // The file's structure.
  TQdDBF dbf;
  dbf.SetFileName(FilePath());
  dbf.Open();
  std::string fields;
  for (int i = 0; i < dbf.FieldCount(); ++i) {
    TField* f = dbf.GetField(i);
    fields += f->FieldName() + ":" + f->FieldType() + std::to_string(f->Size()) +
              (f->Decimals() ? "." + std::to_string(f->Decimals()) : "") + " ";
  }
  // Names, types, widths and order are all fixed in one text. FYBL is 5 wide with 4 decimals,
  // which leaves no room for a digit before the point when all decimals are written; that is why
  // 0.005 reads back as .0050.
  EXPECT_EQ(fields, "WTBH:C10 ZQZH:C10 GPDM:C6 GPJC:C8 ZDXW:C6 SL:C17 FYBL:N5.4 ZHMC:C60 SFZH:C30 XGWD:C6 XGZH:C10 ");
}

TEST_F(ExportWindow, ASecondRunEmptiesTheFileAndNumbersFromOneAgain) {
  Fill();
  AnswerRun({{"1001", "0012345678", "000001", "平安银行", 2500}}, 100, 1000);
  th::Click(w, "QdBitBtn1");
  // The first run leaves three records, more than the second writes. Without emptying the file,
  // the third would survive and show up in the comparison below.
  ASSERT_EQ(Records(FilePath(), {"WTBH"}).size(), 3u);
  // The next code's limits are its own: without an answer row it has none.
  AnswerRun({{"1001", "0012345678", "000001", "平安银行", 2500}, {"1003", "0011111111", "000004", "国华网安", 40}},
            0, 0);
  t.backend.On(853006, Reply::Empty());
  t.ui.Clear();
  th::Click(w, "QdBitBtn1");
  EXPECT_EQ(Records(FilePath(), {"WTBH", "SL"}), (std::vector<std::string>{"WTBH=1 SL=2500", "WTBH=2 SL=40"}));
  EXPECT_EQ(t.ui.Texts(), std::vector<std::string>{"导出完成:共2条,成功导出2条!"});
}

TEST_F(ExportWindow, RefusalsWriteNothing) {
  Fill();
  // The day check comes before the load, so a refused day costs one query: no rows are asked for
  // and no file appears.
  t.backend.On(853069, Reply::Rows(RowsOf({"useable"}, {{"0"}})));
  th::Click(w, "QdBitBtn1");
  EXPECT_EQ(t.ui.Texts(), std::vector<std::string>{"非网下股票认购申报日,不允许做网下股票认购申报!"});
  EXPECT_EQ(t.ui.Last().caption, "错误");
  EXPECT_EQ(t.ui.Last().flags, 16);
  EXPECT_EQ(t.backend.Count(250212), 0);
  EXPECT_FALSE(sys::FileExists(FilePath()));

  // Nothing loaded: the file is made, empty.
  t.ui.Clear();
  t.backend.On(853069, Reply::Rows(RowsOf({"useable"}, {{"1"}})));
  t.backend.On(250212, Reply::Empty());
  th::Click(w, "QdBitBtn1");
  EXPECT_EQ(t.ui.Texts(), std::vector<std::string>{"没有数据需要导出"});
  EXPECT_EQ(t.ui.Last().caption, "警告");
  EXPECT_EQ(t.ui.Last().flags, 48);
  EXPECT_TRUE(Records(FilePath(), {"WTBH"}).empty());
  // The share limits are only needed to split rows, so with nothing loaded they are not asked for.
  EXPECT_EQ(t.backend.Count(853006), 0);

  // The load's own errors end the run without a word.
  t.ui.Clear();
  t.backend.On(853069, Reply::Rows(RowsOf({"useable"}, {{"1"}})));
  t.backend.On(250212, Reply::Fail(-51, "查询失败"));
  th::Click(w, "QdBitBtn1");
  EXPECT_TRUE(t.ui.dialogs.empty());
  EXPECT_EQ(t.backend.Count(250213), 0);
}

TEST_F(ExportWindow, AnAgencyCodeThatNamesAFolderIsRefused) {
  Fill("../..");
  // The folders really exist, so a missing directory cannot be the reason that no file appears.
  // Joined unchecked, the path folder/a/b/../..EFUNDGP20261226.dbf would lead out of b, the folder
  // the operator named; the last check looks for just that path.
  sys::ForceDirectories(folder + "/a/b");
  th::Type(w, "hedOutPath", folder + "/a/b");
  AnswerRun({{"1001", "0012345678", "000001", "平安银行", 100}}, 0, 0);
  th::Click(w, "QdBitBtn1");
  // Refused, and said why, before anything is asked for; the agency code
  // keeps the focus.
  EXPECT_EQ(t.ui.Texts(), std::vector<std::string>{"代销机构代码不能含有路径字符:../.."});
  EXPECT_TRUE(w->hedcompanyno->Focused());
  EXPECT_EQ(t.backend.Count(853069) + t.backend.Count(250212), 0);
  EXPECT_FALSE(sys::FileExists(folder + "/EFUNDGP20261226.dbf"));
  EXPECT_FALSE(sys::FileExists(folder + "/a/b/../..EFUNDGP20261226.dbf"));
}

TEST_F(ExportWindow, AFileThatCannotBeMadeIsReportedMissing) {
  Fill();
  th::Type(w, "hedOutPath", folder + "/no/such/folder");
  AnswerRun({{"1001", "0012345678", "000001", "平安银行", 100}}, 0, 0);
  th::Click(w, "QdBitBtn1");
  EXPECT_EQ(t.ui.Texts(),
            std::vector<std::string>{"Dbf库不存在:" + folder + "/no/such/folder/12345EFUNDGP20261226.dbf"});
  // The run stops before registering anything: a row registered without a file to hold it would be
  // marked at the backend with no record to show for it.
  EXPECT_EQ(t.backend.Count(250213), 0);
}

TEST_F(ExportWindow, AHolderNotFoundLeavesNameAndIdEmpty) {
  Fill();
  AnswerRun({{"1001", "0012345678", "000001", "平安银行", 100}}, 0, 0);
  // Replaces the computed answer set by AnswerRun, so every holder query of this run fails.
  t.backend.Compute(150050, [](const host::Request&) { return Reply::Fail(-1, "无此股东"); });
  th::Click(w, "QdBitBtn1");
  EXPECT_EQ(Records(FilePath(), {"SL", "ZHMC", "SFZH"}), std::vector<std::string>{"SL=100 ZHMC= SFZH="});
  // The holder query's error was shown, then the run went on.
  ASSERT_EQ(t.ui.dialogs.size(), 2u);
  // Looks for the backend's message inside the dialog and leaves the wording around it open.
  EXPECT_NE(t.ui.dialogs[0].text.find("无此股东"), std::string::npos);
  EXPECT_EQ(t.ui.dialogs[1].text, "导出完成:共1条,成功导出1条!");
}

TEST_F(ExportWindow, RegistrationErrorsAskWhetherToGoOn) {
  const std::string prompt =
      "导出发生错误:\r已申报\r\r1 继续导出,请按[Yes]\r2 继续导出但不希望报错窗口弹出,请按[No]\r3 放弃导出并退出 请按[Cancel]";
  struct Case {
    // What the operator presses, then how many questions the run may show, which amounts reach the
    // file and whether the closing summary appears.
    int answer;
    int prompts;
    std::vector<std::string> records;
    bool completed;
  } cases[] = {
      {IDYES, 2, {"SL=300"}, true},  // each failure asks
      {IDNO, 1, {"SL=300"}, true},   // no more questions in this run
      {IDCANCEL, 1, {}, false},      // the run stops after the failing row
  };
  for (const Case& c : cases) {
    t.ui.Clear();
    Fill();
    AnswerRun({{"1001", "0012345678", "000001", "平安银行", 100},
               {"1002", "0087654321", "000002", "万科A", 200},
               {"1003", "0011111111", "000004", "国华网安", 300}},
              0, 0);
    // The two queued failures are used up by the first two registrations, ahead of the computed
    // answer, which then serves the third. That is why 300 is the only amount that can reach the
    // file.
    t.backend.On(250213, Reply::Fail(-300, "已申报"));
    t.backend.On(250213, Reply::Fail(-300, "已申报"));
    // Two answers are prepared although only Yes leads to a second question; how many were really
    // asked is counted below.
    t.ui.Answer(c.answer).Answer(c.answer);
    th::Click(w, "QdBitBtn1");
    int asked = 0;
    for (const auto& d : t.ui.dialogs)
      if (d.text == prompt) {
        ++asked;
        EXPECT_EQ(d.caption, "错误");
        EXPECT_EQ(d.flags, 3);
      }
    EXPECT_EQ(asked, c.prompts) << c.answer;
    EXPECT_EQ(Records(FilePath(), {"SL"}), c.records) << c.answer;
    EXPECT_EQ(t.ui.Texts().back() == "导出完成:共3条,成功导出1条!", c.completed) << c.answer;
    // Yes and No both go on through all three rows, whereas Cancel stops after the first failure,
    // leaving the other two unregistered.
    EXPECT_EQ(t.backend.Count(250213), c.completed ? 3 : 1) << c.answer;
    EXPECT_EQ(w->Rows().Count(), 0);
    EXPECT_EQ(w->pbDo->Position, c.completed ? 1 : 0) << c.answer;  // failed rows do not step the bar
    // Resets the request counts, which are compared per case, and drops the failure that a
    // cancelled run leaves unused.
    t.backend.Clear();
  }
}

TEST_F(ExportWindow, AFileErrorEndsTheRunAndFreesTheRows) {
  Fill();
  AnswerRun({{"1001", "0012345678", "000001", "平安银行", 100}, {"1002", "0087654321", "000002", "万科A", 200}}, 0,
            0);
  // An answered rate whose whole part does not fit the file's field.
  t.backend.Compute(250213, [](const host::Request&) {
    return Reply::Rows(RowsOf({"seat_no", "join_seat_no", "stock_account", "join_stock_account", "fare_rate"},
                              {{"123456", "", "0012345678", "", 123456.0}}));
  });
  th::Click(w, "QdBitBtn1");
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_NE(t.ui.Last().text.find(FilePath()), std::string::npos);
  EXPECT_EQ(t.ui.Last().flags, MB_OK | MB_ICONHAND);
  EXPECT_EQ(w->Rows().Count(), 0);
  EXPECT_EQ(t.backend.Count(250213), 1);
  EXPECT_TRUE(Records(FilePath(), {"SL"}).empty());  // closed, and readable again
}

// Another program empties the file while a row is being registered: the
// run ends with the file's error, and the window serves the next run.
TEST_F(ExportWindow, AFileEmptiedDuringARegistrationEndsTheRunWithItsError) {
  Fill();
  AnswerRun({{"1001", "0012345678", "000001", "平安银行", 100}, {"1002", "0087654321", "000002", "万科A", 200}}, 0,
            0);
  t.backend.Compute(250213, [&](const host::Request& r) {
    // Runs while the window waits for the registration's answer, so the file is cut to nothing
    // between the window's opening it and its writing the record.
    EXPECT_EQ(::truncate(FilePath().c_str(), 0), 0);
    return Reply::Rows(RowsOf({"seat_no", "join_seat_no", "stock_account", "join_stock_account", "fare_rate"},
                              {{"123456", "", r.Str("stock_account"), "", 0.005}}));
  });
  th::Click(w, "QdBitBtn1");
  EXPECT_EQ(t.backend.Count(250213), 1);
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_EQ(t.ui.Last().text, FilePath() + "不是有效的DBF文件");
  EXPECT_EQ(t.ui.Last().flags, MB_OK | MB_ICONHAND);
  EXPECT_EQ(w->Rows().Count(), 0);
  // Nothing was written into the emptied file: a record without the header before it would make a
  // file that no reader could open.
  EXPECT_EQ(sys::FileSize(FilePath()), 0);

  // The operator removes the emptied file; the next run makes it again.
  sys::DeleteFile(FilePath());
  AnswerRun({{"1001", "0012345678", "000001", "平安银行", 100}}, 0, 0);
  t.ui.Clear();
  th::Click(w, "QdBitBtn1");
  EXPECT_EQ(Records(FilePath(), {"SL"}), std::vector<std::string>{"SL=100"});
  EXPECT_EQ(t.ui.Texts(), std::vector<std::string>{"导出完成:共1条,成功导出1条!"});
}

TEST_F(ExportWindow, ARateOfOneIsWrittenWithTheDecimalsThatFit) {
  Fill();
  // Both the loaded rate and the registered one are 1, because each has to pass the check against
  // the file's field. Four decimals would need six characters, "1.0000", so one decimal is given
  // up and "1.000" fills the field's five.
  AnswerRun({{"1001", "0012345678", "000001", "平安银行", 100, 8, 1.0}}, 0, 0);
  t.backend.Compute(250213, [](const host::Request& r) {
    return Reply::Rows(RowsOf({"seat_no", "join_seat_no", "stock_account", "join_stock_account", "fare_rate"},
                              {{"123456", "", r.Str("stock_account"), "", 1.0}}));
  });
  th::Click(w, "QdBitBtn1");
  EXPECT_EQ(t.backend.Count(250213), 1);
  EXPECT_EQ(Records(FilePath(), {"GPDM", "FYBL"}), std::vector<std::string>{"GPDM=000001 FYBL=1.000"});
  EXPECT_EQ(t.ui.Texts(), std::vector<std::string>{"导出完成:共1条,成功导出1条!"});
}

TEST_F(ExportWindow, ARowTheFileCannotHoldIsNotRegistered) {
  Fill();
  // The second row's rate has a whole part the rate field cannot hold.
  AnswerRun({{"1001", "0012345678", "000001", "平安银行", 100},
             {"1003", "0011111111", "000002", "万科A", 200, 8, 123456.0},
             {"1004", "0022222222", "000003", "国农科技", 300}},
            0, 0);
  th::Click(w, "QdBitBtn1");
  const auto registered = t.backend.RequestsOf(250213);
  // The loaded rate is checked before the request is sent, so the second row stays unregistered
  // and can be exported later. The third row would fit, but the run has already ended.
  ASSERT_EQ(registered.size(), 1u);
  EXPECT_EQ(registered[0].Str("fund_account"), "1001");
  // The file error ends the run with the rows registered so far in the file.
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_NE(t.ui.Last().text.find(FilePath()), std::string::npos);
  EXPECT_EQ(Records(FilePath(), {"GPDM", "SL"}), std::vector<std::string>{"GPDM=000001 SL=100"});
  EXPECT_EQ(w->Rows().Count(), 0);
}

// Closing the window, or pressing 导出 again, while the file waits for a lock
// that another handle holds: the run goes on with its window and its rows, no
// second run starts, and the close comes once the run has ended.
TEST_F(ExportWindow, WhileTheFileWaitsForItsLockTheRunKeepsItsWindow) {
  const std::string busy = "当前窗口正在等待上一笔请求的应答,请稍后再试!";
  const std::string done = "导出完成:共2条,成功导出2条!";
  struct Case {
    const char* what;
    std::function<void(th::TestHost&, TfrmRiMo_ETFUStockReport*)> act;
    bool closes;
    std::vector<std::string> shown;
  } cases[] = {
      {"导出 again", [](th::TestHost&, TfrmRiMo_ETFUStockReport* x) { th::Click(x, "QdBitBtn1"); }, false, {busy, done}},
      {"WM_CLOSE",
       [](th::TestHost&, TfrmRiMo_ETFUStockReport* x) { Application().PostMessage(x->Handle(), WM_CLOSE, 0, 0); },
       true, {done}},
      {"取消", [](th::TestHost&, TfrmRiMo_ETFUStockReport* x) { th::Click(x, "hbtWt"); }, true, {done}},
      {"Esc", [](th::TestHost& host, TfrmRiMo_ETFUStockReport*) { host.PressHotKey(VK_ESCAPE); }, true, {done}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The closing cases destroy the window, so the next case opens a new one on the same host and
    // folder.
    if (!w) SetUp();
    Fill();
    AnswerRun({{"1001", "0012345678", "000001", "平安银行", 100}}, 0, 0);
    th::Click(w, "QdBitBtn1");  // the file exists from now on
    ASSERT_EQ(Records(FilePath(), {"SL"}).size(), 1u);

    AnswerRun({{"1001", "0012345678", "000001", "平安银行", 100}, {"1002", "0087654321", "000002", "万科A", 200}}, 0,
              0);
    // Holds the lock before the click, so the run has to wait for the file. The two queued steps
    // run in order during that wait: first the case's action, then the release that lets the run
    // finish. Released first, the action could come after the run and prove nothing.
    th::LockedFile other(FilePath());
    bool destroyed = false;
    w->OnDestroy = [&](TComponent*) { destroyed = true; };
    TfrmRiMo_ETFUStockReport* window = w;
    t.Later([&] { c.act(t, window); });
    t.Later([&] { other.Release(); });
    const int loads = t.backend.Count(250212);
    t.ui.Clear();
    th::Click(w, "QdBitBtn1");

    EXPECT_FALSE(destroyed);
    // Exactly one more load, so pressing the button during the wait started no second run; it only
    // showed the busy message ahead of the summary.
    EXPECT_EQ(t.backend.Count(250212), loads + 1);
    EXPECT_EQ(Records(FilePath(), {"SL"}), (std::vector<std::string>{"SL=100", "SL=200"}));
    EXPECT_EQ(t.ui.Texts(), c.shown);
    // The close, then the release it asks for.
    t.Pump();
    t.Pump();
    EXPECT_EQ(destroyed, c.closes);
    if (destroyed) w = nullptr;
    else w->OnDestroy = nullptr;
  }
}

TEST_F(ExportWindow, CancelClosesTheWindow) {
  bool destroyed = false;
  w->OnDestroy = [&](TComponent*) { destroyed = true; };
  th::Click(w, "hbtWt");
  t.Pump();
  EXPECT_TRUE(destroyed);
  // The layout is told once that the window has closed.
  EXPECT_EQ(t.Layout()->bizFormClosedCalls, 1);
}

// A run carries only what is accepted now: an input typed or chosen and not
// confirmed is confirmed when 导出 is clicked, as leaving it would, in the
// window's order; a refusal ends the click there and nothing is asked for.
TEST(ExportAccepted, ARunCarriesOnlyWhatIsAcceptedNow) {
  // Lets one test create a fresh window per case, so that nothing accepted in one case carries
  // over into the next. TestBody is pure virtual in the base and has to be defined before the
  // fixture can be instantiated.
  struct Window : ExportWindow {
    void TestBody() override {}
  };
  struct Case {
    const char* sequence;
    std::function<void(Window&)> steps;
    bool runs;
    // What the run carries: its node, the code and its exchange type, the
    // branches, the export condition, the file.
    int node = 2;
    const char* code = "159901";
    const char* exchangeType = "2";
    const char* branches = "8,9";
    const char* condition = "0,2";
    const char* agency = "12345";
  };
  const std::vector<Case> cases = {
      {"every input confirmed", [](Window& x) { x.Fill(); }, true},
      {"the code typed and not confirmed: its exchange type is asked for first",
       [](Window& x) {
         x.Fill();
         th::Type(x.w, "hedFStockCode", "159901");
         x.t.backend.On(850027, Reply::Rows(RowsOf({"exchange_type"}, {{"2"}})));
       },
       true},
      {"another code typed over the one confirmed",
       [](Window& x) {
         x.Fill();
         th::Type(x.w, "hedFStockCode", "510050");
         x.t.backend.On(850027, Reply::Rows(RowsOf({"exchange_type"}, {{"1"}})));
       },
       true, 2, "510050", "1"},
      {"another trade centre chosen after the code: the code is asked for there",
       [](Window& x) {
         x.Fill();
         th::Choose(x.w, "hcmbTradeCenter", 1);
         x.t.backend.On(850027, Reply::Rows(RowsOf({"exchange_type"}, {{"2"}})));
       },
       true, 3},
      {"the branches and the condition never confirmed: every item",
       [](Window& x) {
         th::Choose(x.w, "hcmbTradeCenter", 0);
         x.t.backend.On(850027, Reply::Rows(RowsOf({"exchange_type"}, {{"2"}})));
         th::Enter(x.w, "hedFStockCode", "159901");
         th::Type(x.w, "hedcompanyno", "12345");
         th::Type(x.w, "hedOutPath", x.folder);
       },
       true},
      {"one branch and one condition ticked and not confirmed",
       [](Window& x) {
         x.Fill();
         th::Type(x.w, "hccmbBranchNo", "9");
         th::Type(x.w, "hccbOutCondition", "0");
       },
       true, 2, "159901", "2", "9", "0"},
      {"the agency code typed over", [](Window& x) {
         x.Fill();
         th::Type(x.w, "hedcompanyno", "54321");
       },
       true, 2, "159901", "2", "8,9", "0,2", "54321"},
      {"no trade centre, so no branch to tick",
       [](Window& x) {
         x.t.backend.On(850027, Reply::Rows(RowsOf({"exchange_type"}, {{"2"}})));
         th::Enter(x.w, "hedFStockCode", "159901");
         th::Type(x.w, "hedcompanyno", "12345");
         th::Type(x.w, "hedOutPath", x.folder);
         x.t.ui.Clear();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    auto x = std::make_unique<Window>();
    x->SetUp();
    c.steps(*x);
    if (::testing::Test::HasFatalFailure()) return;
    x->t.ui.Clear();
    // Set after the case's steps, so all queries a run makes have answers and a run that sends
    // nothing was stopped by the window, not by a missing answer.
    x->AnswerRun({{"1001", "0012345678", "000001", "平安银行", 100}}, 0, 0);
    th::Click(x->w, "QdBitBtn1");
    if (!c.runs) {
      EXPECT_EQ(x->t.backend.Count(853069) + x->t.backend.Count(250212) + x->t.backend.Count(250213), 0);
      EXPECT_EQ(x->t.ui.Texts(), std::vector<std::string>{"营业部代码为空"});
      // The focus goes to the input that was refused, so the operator lands where the correction
      // is needed.
      EXPECT_TRUE(x->w->hccmbBranchNo->Focused());
      continue;
    }
    // One click makes one run, even when confirming the inputs first needed a query of its own.
    ASSERT_EQ(x->t.backend.Count(853069), 1);
    const host::Request& day = x->t.backend.Last(853069);
    EXPECT_EQ(day.Str("stock_code"), c.code);
    EXPECT_EQ(day.Str("exchange_type"), c.exchangeType);
    EXPECT_EQ(day.sysNode, c.node);
    const host::Request& load = x->t.backend.Last(250212);
    EXPECT_EQ(load.Str("en_branch_no"), c.branches);
    EXPECT_EQ(load.Str("en_entrust_status"), c.condition);
    EXPECT_EQ(load.Str("exchange_type"), c.exchangeType);
    ASSERT_EQ(x->t.backend.Count(250213), 1);
    EXPECT_EQ(x->t.backend.Last(250213).sysNode, c.node);
    EXPECT_EQ(x->w->FileName(), x->folder + "/" + c.agency + "EFUNDGP20261226.dbf");
    EXPECT_EQ(x->t.ui.Texts(), std::vector<std::string>{"导出完成:共1条,成功导出1条!"});
  }
}

// While the code's query waits, what the operator chooses or types is not
// taken: the run goes out with what was accepted. Pressed during the run's
// registration, 取消 closes the window once the run is over, once.
TEST_F(ExportWindow, InputDuringAWaitIsNotTakenAndCancelClosesAfterTheRun) {
  th::Choose(w, "hcmbTradeCenter", 0);
  th::Enter(w, "hccmbBranchNo", "");
  host::Reply late = Reply::Rows(RowsOf({"exchange_type"}, {{"2"}}));
  // Makes the answer arrive late, which gives the queued step below a wait to run in.
  late.lateAttempts = 1;
  t.backend.On(850027, late);
  t.Later([&] {
    th::Choose(w, "hcmbTradeCenter", 1);
    th::Type(w, "hedcompanyno", "99999");
    th::Type(w, "hccmbBranchNo", "8");
  });
  th::Enter(w, "hedFStockCode", "159901");
  // Still the first centre, no agency and both branches: the three inputs tried during the wait
  // left no trace. Once the wait is over, the same kind of input is accepted again, as the next
  // lines rely on.
  EXPECT_EQ(w->hcmbTradeCenter->Value(), "2");
  EXPECT_EQ(th::Text(w, "hedcompanyno"), "");
  EXPECT_EQ(th::Text(w, "hccmbBranchNo"), "8,9");
  th::Type(w, "hedcompanyno", "12345");
  th::Type(w, "hedOutPath", folder);

  AnswerRun({{"1001", "0012345678", "000001", "平安银行", 100}}, 0, 0);
  host::Reply registered = Reply::Rows(RowsOf({"seat_no", "join_seat_no", "stock_account", "join_stock_account",
                                               "fare_rate"},
                                              {{"123456", "", "0012345678", "", 0.005}}));
  registered.lateAttempts = 1;
  // Takes precedence over the computed registration set by AnswerRun, so this run has a wait in
  // the middle of its only row.
  t.backend.On(250213, registered);
  bool destroyed = false;
  w->OnDestroy = [&](TComponent*) { destroyed = true; };
  t.Later([&] {
    th::Choose(w, "hcmbTradeCenter", 1);
    th::Click(w, "hbtWt");
    // Pressed twice on purpose: the close is remembered, not counted, so the layout hears of it
    // once.
    th::Click(w, "hbtWt");
  });
  t.ui.Clear();
  th::Click(w, "QdBitBtn1");
  EXPECT_FALSE(destroyed);
  ASSERT_EQ(t.backend.Count(250213), 1);
  EXPECT_EQ(t.backend.Last(250213).sysNode, 2);
  // The centre chosen during the registration was not taken either; otherwise the code would have
  // been asked for again on node 3.
  EXPECT_EQ(t.backend.Last(850027).sysNode, 2);
  EXPECT_EQ(t.ui.Texts(), std::vector<std::string>{"导出完成:共1条,成功导出1条!"});
  t.Pump();
  t.Pump();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(t.Layout()->bizFormClosedCalls, 1);
}

}  // namespace
