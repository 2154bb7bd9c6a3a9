/*
 * Runs TSecuClientInfo's entrust queries against a scripted back end and checks both directions:
 * the columns, values and node of the requests sent, and the rows read back into the lists. A test
 * scripts replies by function number, sets filters on the query object, calls a query and then
 * reads the recorded requests. Function 210112 gives entrusts page by page, newest first, each
 * further page bounded by end_serial_no. Function 250141 gives advance entrusts and goes to a node
 * that 144067 may name. Both fill EntrustList, while 212506 fills OptionEntrustList.
 */
#include "services/secuquery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "runtime/exceptions.h"
#include "service_window.h"

namespace {

using host::Reply;
using host::RowsOf;

// Entrust rows with the given numbers, each the serial of its entrust.
host::Packet EntrustRows(const std::vector<int>& numbers) {
  // Only the serial and the time differ between rows: serial 7 gets curr_time 93007. The shared
  // init_date 20240105 lets a test see that a continued query took its date from a row.
  std::vector<std::vector<rt::Variant>> rows;
  for (int n : numbers) rows.push_back({n, 20240105, 93000 + n, "10001", "1", "A000000123", "600000"});
  return RowsOf({"entrust_no", "init_date", "curr_time", "fund_account", "exchange_type", "stock_account",
                 "stock_code"},
                rows);
}

// A back end holding entrusts 1..total that answers, newest first, the rows at
// or below end_serial_no (all for 0), at most `page` of them.
void HoldEntrusts(host::ScriptedBackEnd& backend, int total, int page) {
  // The answer depends on the request alone, so a wrong bound shows up as repeated or skipped
  // serials in the collected list.
  backend.Compute(210112, [total, page](const host::Request& r) {
    int bound = std::stoi(r.Str("end_serial_no"));
    // With total 60 and page 29, bound 0 starts at 60 and gives 60 to 32, bound 31 gives 31 to 3,
    // and bound 2 gives 2 and 1. A bound above total starts at total.
    int top = bound > 0 ? std::min(bound, total) : total;
    std::vector<int> numbers;
    for (int n = top; n >= 1 && static_cast<int>(numbers.size()) < page; --n) numbers.push_back(n);
    return Reply::Rows(EntrustRows(numbers));
  });
}

// Answers every 210112 with the same packet; from the tenth request on it
// refuses, so that paging that does not end fails the test instead of hanging.
void AnswerEvery(host::ScriptedBackEnd& backend, host::Packet page) {
  // The lambda outlives this function and is not mutable, so the count lives behind a pointer that
  // its copies share. Each call of AnswerEvery starts a new count.
  auto served = std::make_shared<int>(0);
  backend.Compute(210112, [page, served](const host::Request&) {
    return ++*served < 10 ? Reply::Rows(page) : Reply::Fail(-999, "runaway paging");
  });
}

// Serials in list order, so one comparison catches gaps, duplicates and wrong order together.
std::vector<int> EntrustNumbers(const TSecuClientList& list) {
  std::vector<int> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]->entrust_no);
  return out;
}

// The bounds as they were sent, which show how far down each page moved the query.
std::vector<std::string> SentBounds(const host::ScriptedBackEnd& backend) {
  std::vector<std::string> out;
  for (const host::Request& r : backend.RequestsOf(210112)) out.push_back(r.Str("end_serial_no"));
  return out;
}

// Members are built in declaration order, and that order matters: w is opened on t, and q works
// through w. Destruction runs backwards, so q goes before the host. The fixture does not delete w
// itself.
struct SecuQuery : ::testing::Test {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  TSecuClientInfo q{w};
};

// The first row answered has readable values, some too long or padded; the second is mostly blank
// or malformed, to show what each kind of field falls back to.
TEST_F(SecuQuery, EntrustQuerySendsTheFiltersAndReadsEveryRow) {
  // Defaults of a fresh object, checked before the filters are set; the paging tests rely on the
  // 30.
  EXPECT_EQ(q.RequestNum, 30);
  EXPECT_EQ(q.InitDate, CurrentDateInt());
  q.BranchNo = 12;
  q.FundAccount = "10001";
  q.StockAccount = "A000000123";
  q.StartBatchNo = 0;
  q.EndBatchNo = 999999999;
  q.BatchNo = 55;
  q.StartSerialNo = 7;
  q.EndSerialNo = 9;
  q.ExchangeType = "1";
  q.StockCode = "600000";
  q.EntrustBs = '1';
  q.EntrustProp = "2";
  q.EntrustType = "0";
  q.EnEntrustStatus = "0,2";
  q.EntrustWay = "4";
  std::string longName;  // 17 double-byte characters: 34 GBK bytes, 32 are kept
  for (int i = 0; i < 17; ++i) longName += "浦";
  t.backend.On(210112, Reply::Rows(RowsOf(
                           {"operator_no", "branch_no", "batch_no", "init_date", "curr_time", "entrust_no",
                            "fund_account", "exchange_type", "seat_no", "stock_account", "report_account",
                            "stock_code", "stock_name", "money_type", "stock_type", "op_entrust_way", "entrust_prop",
                            "client_id", "entrust_bs", "entrust_type", "entrust_amount", "entrust_price",
                            "entrust_status", "business_amount", "store_unit"},
                           {{"1001", 12, 55, 20240105, 93005, 8, "10001", "1", "123456789", "A000000123",
                             "B880000001", "600000", longName, "0", "0", "4", " 2 ", "C001", "1", "0",
                             "5000000000", 10.125, "2", 300, 1},
                            {"1001", 12, 55, 20240105, 93010, 9, "10001", "", "", "", "", "", "", "", "", "", "",
                             "", "", "", "100.00", "abc", "", "x", ""}})));

  ASSERT_TRUE(q.QueryEntrusts(false));

  const host::Request& r = t.backend.Last(210112);
  // Names, types, widths and order are compared as one text, so a column added, dropped or moved
  // fails here even if its value is blank.
  EXPECT_EQ(svc::ColumnsOf(r),
            "op_branch_no:I operator_no:S18 user_type:S1 op_station:S64 op_entrust_way:S1 menu_id:I function_id:I "
            "branch_no:I op_password:S15 audit_action:S1 oper_branch:I oper_code:S18 action_in:I start_batch_no:I "
            "end_batch_no:I start_serial_no:I end_serial_no:I occur_date:I en_entrust_status:S32 request_num:I "
            "op_client_group:S255 op_room_code:S255 op_exchange_type:S2000 client_group:I room_code:I "
            "low_price:F3 high_price:F3 bank_no:S4 batch_no:I entrust_bs:S1 entrust_prop:S3 entrust_type:S1 "
            "entrust_way:S1 exchange_type:S4 fund_account:S18 seat_no:S8 stock_account:S15 stock_code:S6 "
            "stock_type:S4");
  // op_branch_no and branch_no are different things: 8 comes with the window, 12 is the filter set
  // above. The last three entries were not set by the test; occur_date goes out as 0 although
  // InitDate holds the current date.
  const std::pair<const char*, const char*> sent[] = {
      {"op_branch_no", "8"},        {"operator_no", "1001"},      {"user_type", "1"},
      {"op_entrust_way", "4"},      {"menu_id", "830303"},        {"function_id", "210112"},
      {"branch_no", "12"},          {"audit_action", "0"},        {"action_in", "2"},
      {"start_batch_no", "0"},      {"end_batch_no", "999999999"}, {"batch_no", "55"},
      {"start_serial_no", "7"},     {"end_serial_no", "9"},       {"en_entrust_status", "0,2"},
      {"request_num", "30"},        {"entrust_bs", "1"},          {"entrust_prop", "2"},
      {"entrust_type", "0"},        {"entrust_way", "4"},         {"exchange_type", "1"},
      {"fund_account", "10001"},    {"stock_account", "A000000123"}, {"stock_code", "600000"},
      {"occur_date", "0"},          {"oper_code", ""},            {"stock_type", ""},
  };
  for (auto [name, value] : sent) EXPECT_EQ(r.Str(name), value) << name;
  EXPECT_EQ(r.sysNode, 2);
  EXPECT_EQ(r.waitTimeout, 6000);

  // RowCount counts the rows of the latest page and TotalCount those of the whole list; after a
  // single page they agree.
  EXPECT_EQ(q.RowCount, 2);
  EXPECT_EQ(q.TotalCount, 2);
  // An ASSERT, because the lines below index the list and must not run when rows are lacking.
  ASSERT_EQ(q.EntrustList.Count(), 2);
  const TEntrustItemInfo& e = *q.EntrustList[0];
  EXPECT_EQ(e.operator_no, "1001");
  EXPECT_EQ(e.branch_no, 12);
  EXPECT_EQ(e.batch_no, 55);
  EXPECT_EQ(e.init_date, 20240105);
  EXPECT_EQ(e.curr_time, 93005);
  EXPECT_EQ(e.entrust_no, 8);
  // The answer has no report_no column; for this query the field is expected to equal the row's
  // entrust_no.
  EXPECT_EQ(e.report_no, 8);
  EXPECT_EQ(e.exchange_type, '1');
  // Nine characters were answered and eight are kept.
  EXPECT_EQ(e.seat_no, "12345678");
  EXPECT_EQ(e.report_account, "B880000001");
  // The limit counts GBK bytes but the string here is UTF-8: 32 GBK bytes are 16 characters, which
  // take 3 bytes each in UTF-8, hence 16 * 3 = 48. A character is not cut in half.
  EXPECT_EQ(e.stock_name, longName.substr(0, 16 * 3));
  EXPECT_EQ(e.op_entrust_way, '4');
  // Answered as " 2 ": the blanks on both sides are trimmed.
  EXPECT_EQ(e.entrust_prop, "2");
  EXPECT_EQ(e.client_id, "C001");
  EXPECT_EQ(e.entrust_bs, '1');
  // Above the range of a 32-bit integer, so this fails if the amount is narrowed on the way.
  EXPECT_EQ(e.entrust_amount, 5000000000LL);
  EXPECT_DOUBLE_EQ(e.entrust_price, 10.125);
  EXPECT_EQ(e.entrust_status, '2');
  EXPECT_EQ(e.business_amount, 300);
  EXPECT_EQ(e.store_unit, 1);
  const TEntrustItemInfo& f = *q.EntrustList[1];
  EXPECT_EQ(f.exchange_type, '\0');  // an empty text: the zero character
  // Answered as "100.00": a decimal text is accepted for a whole amount.
  EXPECT_EQ(f.entrust_amount, 100);
  // Here a text that is no number, "abc" for the price or "x" for the amount below, reads as 0
  // without raising. The option query behaves differently.
  EXPECT_EQ(f.entrust_price, 0);
  EXPECT_EQ(f.business_amount, 0);
}

// 60 rows in pages of 29 need three requests. 29 is one less than the default RequestNum of 30,
// which is the page size that makes paging go on.
TEST_F(SecuQuery, PagesFollowOneAnotherDownTheSerialNumbers) {
  HoldEntrusts(t.backend, 60, 29);
  ASSERT_TRUE(q.QueryEntrustPages());
  std::vector<int> all;
  for (int n = 60; n >= 1; --n) all.push_back(n);
  EXPECT_EQ(EntrustNumbers(q.EntrustList), all);
  // Each new bound is the last serial received minus one: page one ends at 32 and gives 31, page
  // two ends at 3 and gives 2. Page three has only two rows, so nothing more is asked.
  EXPECT_EQ(SentBounds(t.backend), (std::vector<std::string>{"0", "31", "2"}));
  EXPECT_EQ(q.RowCount, 2);
  EXPECT_EQ(q.TotalCount, 60);
  // Continuing takes the last row's date and number.
  EXPECT_EQ(q.EntrustNo, 3);
  // The position moves just before a further request, not after the last page. So EntrustNo is
  // still 3, the end of page two, and not 1, and InitDate is that row's date in place of the
  // current one.
  EXPECT_EQ(q.InitDate, 20240105);
  EXPECT_EQ(q.EndSerialNo, 2);
}

TEST_F(SecuQuery, OnlyAPageOfOneRowLessThanAskedForAsksForTheNext) {
  struct Case {
    int requestNum, rows, requests;
  };
  // The rule is rows + 1 == RequestNum. 29 rows of 30 asked, or 1 of 2, ask again; a full page of
  // 30 and a shorter one of 28 both end the paging.
  const Case cases[] = {
      {30, 29, 2}, {30, 30, 1}, {30, 28, 1}, {30, 0, 1},
      {2, 1, 2},
      // A page without rows gives nothing to go on from, though 0 + 1 is 1.
      {1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.requestNum) + " asked, " + std::to_string(c.rows) + " answered");
    // Drops the requests recorded for the previous case, so that the counts below belong to this
    // case alone.
    t.backend.Clear();
    std::vector<int> first;
    // Starting at 200 keeps the last serial well above 1 (29 rows end at 172), so only the row
    // count decides whether paging goes on.
    for (int n = 200; static_cast<int>(first.size()) < c.rows; --n) first.push_back(n);
    // This reply serves the first request only. Later ones fall through to the empty page set
    // next, which ends the paging.
    t.backend.On(210112, Reply::Rows(EntrustRows(first)));
    AnswerEvery(t.backend, EntrustRows({}));
    TSecuClientInfo pages(w);
    pages.RequestNum = c.requestNum;
    ASSERT_TRUE(pages.QueryEntrustPages());
    EXPECT_EQ(t.backend.Count(210112), c.requests);
    EXPECT_EQ(pages.EntrustList.Count(), c.rows);
    EXPECT_EQ(t.backend.Last(210112).Str("request_num"), std::to_string(c.requestNum));
  }
}

// Both pages below have 29 rows, so by row count alone paging would go on; what stops it is the
// bound, which has to fall and stay above 0.
TEST_F(SecuQuery, PagingEndsWhenTheBackEndGivesNothingNew) {
  struct Case {
    const char* what;
    std::vector<int> page;  // what every request is answered
    int requests;
  };
  std::vector<int> sameRows, lastIsOne;
  // Serials 129 to 101. The first page sets the bound to 100; the second ends at 101 again and
  // would give 100 once more, so no third request goes out.
  for (int n = 129; n > 100; --n) sameRows.push_back(n);
  for (int n = 29; n >= 1; --n) lastIsOne.push_back(n);
  const Case cases[] = {
      // The second page is the first again: its bound would not go down.
      {"the same page again and again", sameRows, 2},
      // Nothing lies below entrust 1, and bound 0 would ask for everything.
      {"a page ending with entrust 1", lastIsOne, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.backend.Clear();
    AnswerEvery(t.backend, EntrustRows(c.page));
    TSecuClientInfo pages(w);
    ASSERT_TRUE(pages.QueryEntrustPages());
    EXPECT_EQ(t.backend.Count(210112), c.requests);
    // Rows of a repeated page are not filtered out: two identical pages leave 58 rows.
    EXPECT_EQ(pages.EntrustList.Count(), 29 * c.requests);
  }
  // A caller's own bound is never widened by a page above it.
  t.backend.Clear();
  // This back end ignores the bound and answers serials above 50. Going on from 101 would raise
  // the bound from 50 to 100, so the continued query returns false and sends nothing.
  // QueryEntrustPages, in the cases above, still returns true when it stops for such a reason.
  AnswerEvery(t.backend, EntrustRows(sameRows));
  TSecuClientInfo bounded(w);
  bounded.EndSerialNo = 50;
  ASSERT_TRUE(bounded.QueryEntrusts(false));
  EXPECT_FALSE(bounded.QueryEntrusts(true));
  EXPECT_EQ(bounded.EndSerialNo, 50);
  EXPECT_EQ(t.backend.Count(210112), 1);
}

// Continuing normally takes bound and date from the last row. With an empty list there is no such
// row, so the caller's 40 and 20240101 must go out as they are, and the request is still sent.
TEST_F(SecuQuery, ContinuingAnEmptyListSendsTheFiltersUnchanged) {
  q.EndSerialNo = 40;
  q.InitDate = 20240101;
  t.backend.Always(210112, Reply::Empty());
  ASSERT_TRUE(q.QueryEntrusts(true));
  EXPECT_EQ(t.backend.Last(210112).Str("end_serial_no"), "40");
  EXPECT_EQ(q.InitDate, 20240101);
  EXPECT_EQ(q.RowCount, 0);
}

TEST_F(SecuQuery, AFailedPageIsShownAndGivesFalse) {
  HoldEntrusts(t.backend, 60, 29);
  ASSERT_TRUE(q.QueryEntrusts(false));
  // Takes precedence over HoldEntrusts for one request, so it has to be scripted again for the
  // second failure below.
  t.backend.On(210112, Reply::Fail(-61, "查询委托失败"));
  EXPECT_FALSE(q.QueryEntrusts(true));
  EXPECT_EQ(t.ui.Texts().back(), "错  误  号:-61\n\r错误信息:查询委托失败");
  EXPECT_EQ(q.EntrustList.Count(), 29);  // the rows fetched stay
  t.backend.On(210112, Reply::Fail(-61, "查询委托失败"));
  // The list is emptied before the answer is known, so a failing first page does not bring the old
  // rows back.
  EXPECT_FALSE(q.QueryEntrustPages());
  EXPECT_EQ(q.EntrustList.Count(), 0);  // a new first page empties the list
}

// ---- advance entrusts

host::Packet AdvanceRows() {
  // The values are all texts here, unlike in EntrustRows, so numeric fields have to be converted.
  // The first row has an unreadable store_unit and a blank begin_date, the second is blank in most
  // columns.
  return RowsOf({"operator_no", "branch_no", "init_date", "entrust_no", "fund_account", "exchange_type",
                 "stock_account", "stock_code", "stock_name", "money_type", "stock_type", "op_entrust_way",
                 "entrust_prop", "client_id", "entrust_bs", "entrust_type", "entrust_amount", "entrust_price",
                 "entrust_status", "store_unit", "curr_time", "return_code", "end_date", "begin_date",
                 "adventrust_type"},
                {{"1001", "12", "20240105", "31", "10001", "1", "A000000123", "600000", "浦发银行", "0", "0", "4",
                  " 0B", "C001", "2", "6", "1000", "9.5", "0", "x", "150000", "7", "20240131", "", "1"},
                 {"1001", "12", "20240105", "32", "10001", "1", "", "", "", "", "", "", "", "", "", "", "", "",
                  "", "", "", "", "", "20240102", ""}});
}

// Two requests in a fixed order: 144067 asks for the node of the fund account, then 250141 is sent
// to the node it answered, here 5.
TEST_F(SecuQuery, AdvanceEntrustsGoToTheAccountsNode) {
  q.BranchNo = 12;
  q.FundAccount = "10001";
  q.EntrustNo = 31;
  q.InitDate = 20240105;
  t.backend.On(144067, Reply::Rows(RowsOf({"sysnode_id_t"}, {{"5"}})));
  t.backend.On(250141, Reply::Rows(AdvanceRows()));
  ASSERT_TRUE(q.QueryAdvanceEntrusts());

  const host::Request& node = t.backend.Last(144067);
  // The lookup carries the account alone, without the operator and menu columns of the 210112
  // request, and goes to node 2 itself.
  EXPECT_EQ(svc::ColumnsOf(node), "fund_account:S18");
  EXPECT_EQ(node.Str("fund_account"), "10001");
  EXPECT_EQ(node.waitTimeout, 5000);
  EXPECT_EQ(node.sysNode, 2);
  const host::Request& r = t.backend.Last(250141);
  // No standard header here either, so branch_no is the BranchNo filter and appears once.
  EXPECT_EQ(svc::ColumnsOf(r), "branch_no:I entrust_no:I exchange_type:S4 fund_account:S18 init_date:I end_date:I");
  EXPECT_EQ(r.Str("branch_no"), "12");
  EXPECT_EQ(r.Str("entrust_no"), "31");
  EXPECT_EQ(r.Str("fund_account"), "10001");
  EXPECT_EQ(r.Str("init_date"), "20240105");
  EXPECT_EQ(r.sysNode, 5);

  ASSERT_EQ(q.EntrustList.Count(), 2);
  EXPECT_EQ(q.TotalCount, 2);
  const TEntrustItemInfo& a = *q.EntrustList[0];
  EXPECT_EQ(a.entrust_no, 31);
  EXPECT_EQ(a.branch_no, 12);
  EXPECT_EQ(a.stock_name, "浦发银行");
  EXPECT_EQ(a.entrust_prop, "0B");
  EXPECT_EQ(a.entrust_type, '6');
  EXPECT_EQ(a.entrust_amount, 1000);
  EXPECT_DOUBLE_EQ(a.entrust_price, 9.5);
  EXPECT_EQ(a.store_unit, 1);  // not an integer
  EXPECT_EQ(a.curr_time, 150000);
  EXPECT_EQ(a.error_no, 7);    // return_code
  EXPECT_EQ(a.end_date, 20240131);
  EXPECT_EQ(a.begin_date, 0);
  EXPECT_EQ(a.adventrust_type, '1');
  const TEntrustItemInfo& b = *q.EntrustList[1];
  // A blank store_unit gives 1, like the unreadable one above, while a blank return_code gives 0.
  EXPECT_EQ(b.store_unit, 1);
  EXPECT_EQ(b.error_no, 0);
  EXPECT_EQ(b.begin_date, 20240102);
}

TEST_F(SecuQuery, AdvanceEntrustsFallBackToTheBranchsNode) {
  struct Case {
    const char* what;
    std::string fundAccount;
    int branch;
    Reply node;
    int nodeQueries;
    int sentTo;
  };
  // Nodes are tried in the order account, branch, default. Branch 12 leads to node 3 whenever the
  // account gives none; branch 77 leads on to node 2.
  const Case cases[] = {
      {"the node query fails", "10001", 12, Reply::Fail(-4, "节点不存在"), 1, 3},
      {"the node is no number", "10001", 12, Reply::Rows(RowsOf({"sysnode_id_t"}, {{"x"}})), 1, 3},
      {"a blank fund account asks no node", "  ", 12, Reply::Empty(), 0, 3},
      // A branch the host does not know has no node: the default node.
      {"neither the account nor the branch has one", "10001", 77, Reply::Fail(-4, "节点不存在"), 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.backend.Clear();
    t.backend.On(144067, c.node);
    t.backend.On(250141, Reply::Empty());
    TSecuClientInfo advance(w);
    advance.FundAccount = c.fundAccount;
    advance.BranchNo = c.branch;
    ASSERT_TRUE(advance.QueryAdvanceEntrusts());
    // For a fund account of blanks the count is 0: the lookup is skipped, not sent and ignored.
    EXPECT_EQ(t.backend.Count(144067), c.nodeQueries);
    EXPECT_EQ(t.backend.Last(250141).sysNode, c.sentTo);
    EXPECT_EQ(advance.EntrustList.Count(), 0);
  }
  EXPECT_TRUE(t.ui.dialogs.empty());  // the node query stays silent
}

// Both queries share EntrustList. The five rows of the first must be gone after the second even
// though that one fails, or they would pass for advance entrusts.
TEST_F(SecuQuery, AdvanceEntrustsReplaceTheList) {
  HoldEntrusts(t.backend, 5, 29);
  ASSERT_TRUE(q.QueryEntrusts(false));
  ASSERT_EQ(q.EntrustList.Count(), 5);
  t.backend.On(250141, Reply::Fail(-1, "无预约委托"));
  EXPECT_FALSE(q.QueryAdvanceEntrusts());
  EXPECT_EQ(q.EntrustList.Count(), 0);
  EXPECT_EQ(t.ui.Texts().back(), "错  误  号:-1\n\r错误信息:无预约委托");
}

// ---- option entrusts

const std::vector<std::string> kOptionColumns = {
    "init_date", "entrust_no", "curr_date", "curr_time", "op_branch_no", "operator_no", "op_entrust_way",
    "batch_no", "branch_no", "fund_account", "client_id", "exchange_type", "stock_account", "report_account",
    "seat_no", "stock_code", "stock_type", "money_type", "entrust_bs", "entrust_type", "entrust_prop",
    "entrust_amount", "entrust_price", "sopt_tax", "report_time", "report_no", "business_amount",
    "withdraw_amount", "business_price", "business_balance", "clear_balance", "prev_balance", "report_bs",
    "store_unit", "report_unit", "error_no", "entrust_status", "client_group", "room_code", "cancel_serialno",
    "fare_kind", "position_str", "sopt_code", "sopt_name", "stock_name", "apply_price", "entrust_time",
    "entrust_date"};

// Values are matched to kOptionColumns by position, so a column added there needs its value at the
// same place here. reportNo lands at index 25.
std::vector<rt::Variant> OptionRow(int reportNo) {
  return {20240105, 77, 20240105, 93001, 8, "1001", "4", 0, 12, "10001", "C001", "1", "A000000123", "B01",
          "12345", "10006001", "OP", "0", "1", "0", "P", "10", "0.125", "1.5", "93002", std::to_string(reportNo),
          "0", "0", "0", "0", "0", "0", "1", "1", "1", "0", "2", "0", "0", "", "0", "P000000000000077", "10006001",
          "50ETF购1月2500", "50ETF", "0.1", "93001", "20240105"};
}

// The exchange filter of this query is OptExchangeType, not the ExchangeType that 210112 uses.
TEST_F(SecuQuery, OptionEntrustsSendTheFiltersToNodeOne) {
  q.BranchNo = 12;
  q.FundAccount = "10001";
  q.ClientId = "C001";
  q.OptExchangeType = "1";
  q.StockAccount = "A000000123";
  q.SoptCode = "10006001";
  q.ReportNo = 88;
  q.ActionIn = 0;
  q.QueryType = '1';
  q.PositionStr = "P000000000000076";
  q.InitDate = 20240105;
  t.backend.On(212506, Reply::Rows(RowsOf(kOptionColumns, {OptionRow(88)})));
  ASSERT_TRUE(q.QueryOptionEntrusts());

  const host::Request& r = t.backend.Last(212506);
  EXPECT_EQ(svc::ColumnsOf(r),
            "op_branch_no:I operator_no:S18 user_type:S1 op_station:S64 op_entrust_way:S1 menu_id:I function_id:I "
            "branch_no:I op_password:S15 audit_action:S1 init_date:I client_id:S18 fund_account:S18 "
            "exchange_type:S4 stock_account:S15 sopt_code:S6 report_no:I action_in:I query_type:S1 "
            "position_str:S32 request_num:I entrust_prop:S3");
  // sopt_code is cut to its column width of 6, so 10006001 goes out as 100060. entrust_prop is
  // sent as P although the test sets no EntrustProp.
  const std::pair<const char*, const char*> sent[] = {
      {"function_id", "212506"}, {"branch_no", "12"},         {"init_date", "20240105"},
      {"client_id", "C001"},     {"fund_account", "10001"},   {"exchange_type", "1"},
      {"stock_account", "A000000123"}, {"sopt_code", "100060"}, {"report_no", "88"},
      {"action_in", "0"},        {"query_type", "1"},         {"position_str", "P000000000000076"},
      {"request_num", "30"},     {"entrust_prop", "P"},
  };
  for (auto [name, value] : sent) EXPECT_EQ(r.Str(name), value) << name;
  EXPECT_EQ(r.sysNode, 1);

  ASSERT_EQ(q.OptionEntrustList.Count(), 1);
  EXPECT_TRUE(q.EntrustList.Empty());
  const TEntrustItemInfo& o = *q.OptionEntrustList[0];
  EXPECT_EQ(o.entrust_no, 77);
  // Here the answer has its own report_no, which stays apart from the entrust_no of 77.
  EXPECT_EQ(o.report_no, 88);
  EXPECT_EQ(o.op_branch_no, 8);
  EXPECT_EQ(o.stock_code, "10006001");
  EXPECT_EQ(o.entrust_amount, 10);
  EXPECT_DOUBLE_EQ(o.entrust_price, 0.125);
  EXPECT_DOUBLE_EQ(o.sopt_tax, 1.5);
  EXPECT_EQ(o.report_time, 93002);
  EXPECT_EQ(o.store_unit, 1);
  EXPECT_EQ(o.entrust_status, '2');
  EXPECT_EQ(o.position_str, "P000000000000077");
  // The width of 6 applies to the request only; the code read back keeps its eight digits.
  EXPECT_EQ(o.sopt_code, "10006001");
  EXPECT_EQ(o.sopt_name, "50ETF购1月2500");
  EXPECT_EQ(o.stock_name, "50ETF");
  EXPECT_DOUBLE_EQ(o.apply_price, 0.1);
  EXPECT_EQ(o.entrust_time, 93001);
  EXPECT_EQ(o.entrust_date, 20240105);
}

// Unlike the 210112 rows, where such a text reads as 0, a bad number here raises.
TEST_F(SecuQuery, AnOptionAnswerThatIsNoNumberRaisesAndLeavesNoRows) {
  std::vector<rt::Variant> bad = OptionRow(2);
  bad[25] = "二";  // report_no
  t.backend.On(212506, Reply::Rows(RowsOf(kOptionColumns, {OptionRow(1), bad})));
  EXPECT_THROW(q.QueryOptionEntrusts(), rt::EVariantError);
  // The first row was readable, yet it must not stay behind as half an answer.
  EXPECT_EQ(q.OptionEntrustList.Count(), 0);
  // A clean answer afterwards is read again.
  t.backend.On(212506, Reply::Rows(RowsOf(kOptionColumns, {OptionRow(1), OptionRow(2)})));
  ASSERT_TRUE(q.QueryOptionEntrusts());
  EXPECT_EQ(q.OptionEntrustList.Count(), 2);
}

}  // namespace
