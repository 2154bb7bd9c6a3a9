/*
 * Checks three service classes against a scripted back end: reading one configuration item,
 * filling the system argument record, and a list that may own what it holds. The service tests
 * share a pattern: open a window on a fresh test host, script the reply for a function number,
 * make the call, then compare the result and often the request that was sent. Replies must be
 * scripted before the call that uses them. The list tests need no host and count destructor runs
 * instead.
 */
#include <gtest/gtest.h>

#include "service_window.h"
#include "services/safelist.h"
#include "services/sysarg.h"
#include "services/sysconfig.h"

namespace {

using host::Reply;
using host::RowsOf;

TEST(SysConfig, AsksOneItemWithTheOperatorHeader) {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  t.backend.On(110006, Reply::Rows(RowsOf({"branch_no", "char_config"}, {{8, "1"}})));
  TSysConfigList config(w);
  // 'x' is a value the reply doesn't contain, so reading '1' afterwards proves the call wrote it.
  char v = 'x';
  ASSERT_TRUE(config.GetCharConfig(1100, v));
  EXPECT_EQ(v, '1');
  const host::Request& r = t.backend.Last(110006);
  // Names, types, widths and order are compared as one string, so reordering the request's columns
  // fails here even when every value is right.
  EXPECT_EQ(svc::ColumnsOf(r),
            "op_branch_no:I operator_no:S18 op_password:S10 op_station:S64 op_entrust_way:S1 function_id:I "
            "branch_no:I config_no:I");
  EXPECT_EQ(r.Str("op_branch_no"), "8");
  EXPECT_EQ(r.Str("operator_no"), "1001");
  EXPECT_EQ(r.Str("op_password"), "112233");
  EXPECT_EQ(r.Str("op_station"), "00-16-3E-12-34-56");
  EXPECT_EQ(r.Str("op_entrust_way"), "4");
  EXPECT_EQ(r.Str("function_id"), "110006");
  EXPECT_EQ(r.Str("branch_no"), "8");  // branch 0 is the operator's branch, not every branch
  EXPECT_EQ(r.Str("config_no"), "1100");
  EXPECT_EQ(r.sysNode, 2);
  EXPECT_EQ(r.destBranch, 8);
}

// A single row is taken whatever its branch. With several rows only the asked branch counts, and
// its last row wins: asking 8 of rows 9, 8 and 12 gives '2', the value beside 8.
TEST(SysConfig, TakesTheRowOfTheAskedBranch) {
  struct Case {
    const char* what;
    int branch;  // asked
    std::vector<std::vector<rt::Variant>> rows;
    bool found;
    char value;
  };
  const Case cases[] = {
      {"one row of another branch is taken", 8, {{9, "1"}}, true, '1'},
      {"two rows, none of the branch", 8, {{9, "1"}, {12, "2"}}, false, 'x'},
      {"two rows of the branch: the last wins", 8, {{8, "1"}, {8, "2"}}, true, '2'},
      {"the branch's row among others", 8, {{9, "1"}, {8, "2"}, {12, "3"}}, true, '2'},
      {"an empty value is the zero character", 8, {{8, ""}}, true, '\0'},
      {"an asked branch other than the operator's", 12, {{8, "1"}, {12, "5"}}, true, '5'},
      {"no rows", 8, {}, false, 'x'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new host for each case keeps replies and recorded requests of one case out of the next.
    th::TestHost t;
    TBusiForm* w = svc::OpenWindow(t);
    t.backend.On(110006, Reply::Rows(RowsOf({"branch_no", "char_config"}, c.rows)));
    char v = 'x';
    // Branch 8 is asked as 0 to go through the operator's own branch, while 12 is passed as it is.
    // The request must carry the resolved number in both cases.
    EXPECT_EQ(TSysConfigList(w).GetCharConfig(1113, v, c.branch == 8 ? 0 : c.branch), c.found);
    EXPECT_EQ(v, c.value);
    EXPECT_EQ(t.backend.Last(110006).Str("branch_no"), std::to_string(c.branch));
  }
}

// Covers three failures: an error answer, no answer, and a failed send. In each the getter returns
// false and leaves the argument alone, so a caller can preset its default.
TEST(SysConfig, AFailedReadLeavesTheValueAndTheSendHasShownWhy) {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  t.backend.On(110006, Reply::Fail(-61, "无此配置"));
  char c = '7';
  std::int32_t i = 42;
  std::string s = "keep";
  TSysConfigList config(w);
  EXPECT_FALSE(config.GetCharConfig(1402, c));
  t.backend.On(110006, Reply::Silent());
  EXPECT_FALSE(config.GetIntConfig(1129, i));
  t.backend.On(110006, Reply::SendFails(-1, "断开"));
  EXPECT_FALSE(config.GetStrConfig(1400, s));
  EXPECT_EQ(c, '7');
  EXPECT_EQ(i, 42);
  EXPECT_EQ(s, "keep");
  // One box for each failed read, so a caller that shows its own message would tell the user
  // twice.
  EXPECT_EQ(t.ui.dialogs.size(), 3u);
}

TEST(SysConfig, ReadsIntegerAndTextItemsFromTheirOwnColumns) {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  TSysConfigList config(w);
  t.backend.On(110006, Reply::Rows(RowsOf({"branch_no", "char_config", "int_config", "str_config"},
                                          {{8, "9", 10, " 全务台 "}})));
  std::int32_t length = 0;
  EXPECT_TRUE(config.GetIntConfig(1129, length));
  EXPECT_EQ(length, 10);
  t.backend.On(110006, Reply::Rows(RowsOf({"branch_no", "char_config", "int_config", "str_config"},
                                          {{8, "9", 10, " 全务台 "}})));
  std::string name;
  EXPECT_TRUE(config.GetStrConfig(1400, name));
  EXPECT_EQ(name, " 全务台 ");  // untrimmed
}

// Zero stands for "not configured" here: a caller has to treat it as no length, not as a length of
// nothing.
TEST(SysConfig, AccountLengthIsZeroWithoutItem1129) {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  TSysConfigList config(w);
  t.backend.On(110006, Reply::Empty());
  EXPECT_EQ(config.GetAccountLength(), 0);
  t.backend.On(110006, Reply::Rows(RowsOf({"branch_no", "int_config"}, {{8, 10}})));
  EXPECT_EQ(config.GetAccountLength(), 10);
  EXPECT_EQ(t.backend.Last(110006).Str("config_no"), "1129");
  EXPECT_EQ(t.backend.Last(110006).Str("branch_no"), "8");
}

TEST(SysConfig, TheTableGivesEachItemsDefault) {
  EXPECT_EQ(SysConfigDefaultChar(cfgLongInfoKinds), ' ');
  EXPECT_EQ(SysConfigDefaultStr(cfgCounterServiceName), "全务台");
  EXPECT_EQ(SysConfigDefaultInt(cfgAccountLength), 0);
  EXPECT_TRUE(SysConfigItem(cfgStatusFIsNormal).ClientBranch);
  // An unknown item number throws; it doesn't fall back to a blank or zero default.
  EXPECT_THROW(SysConfigItem(4242), std::exception);
}

// ---- system arguments

host::Packet SysArgAnswer(const std::string& company, const std::string& branchName) {
  // Cells are matched to columns by position, so a column added to the first list needs its value
  // at the same place in the second.
  return RowsOf({"branch_no", "company_no", "company_name", "user_id", "branch_name", "init_date", "sys_status",
                 "system_name"},
                {{8, 3, company, "u01", branchName, 20261226, "0", "盘后业务系统"}});
}

TEST(SysArg, FillsTheRecordAndZeroesItAfterAFailure) {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  TSysArg arg(w);
  t.backend.On(110002, Reply::Rows(SysArgAnswer("某某证券", "总部营业部")));
  TSysArgInfo* a = arg.GetSysArg();
  EXPECT_EQ(a->branch_no, 8);
  EXPECT_EQ(a->company_no, 3);
  EXPECT_EQ(a->company_name, "某某证券");
  EXPECT_EQ(a->user_id, "u01");
  EXPECT_EQ(a->branch_name, "总部营业部");
  EXPECT_EQ(a->init_date, 20261226);
  EXPECT_EQ(a->sys_status, '0');
  EXPECT_EQ(a->system_name, "盘后业务系统");
  const host::Request& r = t.backend.Last(110002);
  // The header fields are 32 wide here, unlike the 18, 10 and 64 of the configuration request, so
  // the two layouts can't be swapped.
  EXPECT_EQ(svc::ColumnsOf(r),
            "op_branch_no:I operator_no:S32 op_password:S32 op_station:S32 op_entrust_way:S1 function_id:I");
  EXPECT_EQ(r.Str("function_id"), "110002");
  EXPECT_EQ(r.sysNode, 2);

  t.backend.On(110002, Reply::Fail(-1, "系统未初始化"));
  // The pointer stays the same while the contents change, so a caller must copy what it needs
  // before the next call.
  EXPECT_EQ(arg.GetSysArg(), a);  // the same record, refilled
  EXPECT_EQ(a->branch_no, 0);
  EXPECT_EQ(a->company_name, "");
  EXPECT_EQ(a->sys_status, '\0');
  EXPECT_EQ(a->init_date, 0);
}

TEST(SysArg, CutsTextsToTheirFieldsOnCharacterBoundaries) {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  TSysArg arg(w);
  std::string company;  // "A" and 40 double-byte characters: 81 GBK bytes
  company = "A";
  for (int i = 0; i < 40; ++i) company += "证";
  t.backend.On(110002, Reply::Rows(SysArgAnswer(company, std::string(40, 'b'))));
  TSysArgInfo* a = arg.GetSysArg();
  // 64 bytes fit before the terminator: "A" and 31 characters (63 bytes), never half of one.
  EXPECT_EQ(a->company_name, company.substr(0, 1 + 31 * 3));
  // 40 single-byte letters are cut to 32, the bytes this field holds.
  EXPECT_EQ(a->branch_name, std::string(32, 'b'));
}

TEST(SysArg, AnAnswerWithoutRowsLeavesZeros) {
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  TSysArg arg(w);
  t.backend.On(110002, Reply::Empty());
  EXPECT_EQ(arg.GetSysArg()->company_no, 0);
}

// ---- TSafeList

struct Counted : TSafeObject {
  // The counter is borrowed and must outlive the object, because the destructor writes to it.
  explicit Counted(int* gone) : gone_(gone) {}
  ~Counted() override { ++*gone_; }
  int* gone_;
};

// Plain data without a destructor, so its memory can be released without destroying anything
// first.
struct Block {
  int a;
  char text[8];
};

// The count goes 1 after Delete, stays 1 after Extract, becomes 2 when the test deletes the
// extracted object, 3 after Clear and 4 when the list goes out of scope.
TEST(SafeList, FreesWhatItRemovesByItsKind) {
  int gone = 0;
  {
    TSafeList objects;
    EXPECT_TRUE(objects.OwnsItems);
    EXPECT_EQ(objects.ItemKind(), '0');
    objects.Add(new Counted(&gone));
    objects.Add(new Counted(&gone));
    objects.Add(new Counted(&gone));
    objects.Delete(1);
    EXPECT_EQ(gone, 1);
    // Extract hands ownership to the caller, which is why the test deletes the object itself.
    auto* kept = static_cast<Counted*>(objects.Extract(0));
    EXPECT_EQ(gone, 1);
    delete kept;
    objects.Clear();
    EXPECT_EQ(gone, 3);
    objects.Add(new Counted(&gone));
  }
  EXPECT_EQ(gone, 4);  // the list's destruction frees the rest

  // Kind "1": blocks are released without destroying anything (the sanitizer
  // build sees a wrong release or a leak).
  TSafeList blocks;
  // The kind is set while the list is still empty: a Block is no TSafeObject, and destroying it as
  // one would be undefined behaviour.
  blocks.SetItemKind('1');
  Block* b = TSafeList::NewBlock<Block>();
  // NewBlock gives zeroed memory, so a field can be read before it is set.
  EXPECT_EQ(b->a, 0);
  blocks.Add(b);
  blocks.Add(TSafeList::NewBlock<Block>());
  blocks.Clear();
  EXPECT_EQ(blocks.Count(), 0);

  // Not owning: nothing is freed.
  Counted stays(&gone);
  TSafeList borrowed;
  // The object lives on the stack, so the list must not free it. Its own destructor runs only
  // after the last check, which is why the count is still 4 there.
  borrowed.OwnsItems = false;
  borrowed.Add(&stays);
  borrowed.Clear();
  EXPECT_EQ(gone, 4);
}

}  // namespace
