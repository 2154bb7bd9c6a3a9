/*
 * Checks how a business window turns its field store and a declared packet into one back-end
 * request, and what it makes of the answer. A test fills the store with ResetFields and SetField,
 * declares columns through DeclareSplit, and calls SendRequest, which pairs the two by name; the
 * host's recorded requests and dialogs then show the outcome. Replies must be queued before the
 * send, because SendRequest returns only after the answer or the last receive attempt.
 * SendFieldRequest and BeginRequestPacket are checked as the routes that need no declaration by
 * the caller. The last test queues messages in advance so that they arrive during a wait.
 */
#include <gtest/gtest.h>

#include "busiform_probe.h"
#include "fundbiz/rimofc.h"
#include "runtime/strings.h"

namespace {

const char kWarning[] = "警告!";

// A builder's packet: a few columns of each type, one of them without a
// store entry.
void DeclareSplit(TBusiForm* w, bool withBranch = true) {
  // This is the window's own packer, the one SendRequest later reads. Tests that send repeatedly
  // declare the packet again before each send.
  IBizPacker* p = w->GetBizPacker();
  p->BeginPack();
  p->AddIntField("op_branch_no");
  p->AddStrField("operator_no", 18);
  p->AddIntField("function_id");
  if (withBranch) p->AddIntField("branch_no");
  p->AddStrField("fund_account", 18);
  p->AddFloatField("occur_amount", 2);
  p->AddStrField("remark", 32);
  p->EndPack();
}

// The window opened here has no components or handlers of its own, so requests and dialogs seen by
// a test come from the calls that the test makes.
struct Sending : ::testing::Test {
  th::TestHost t;
  TBusiForm* w = nullptr;
  void SetUp() override { w = probe::OpenPlain(t); }
  // Insists on exactly one recorded request, so a test that loops over cases has to clear the back
  // end before each one.
  const host::Request& Only() {
    EXPECT_EQ(t.backend.Requests().size(), 1u);
    return t.backend.Requests().back();
  }
};

}  // namespace

TEST_F(Sending, ResetFieldsWritesTheStandardHeaderInOrder) {
  w->SetClientBranchNo(12);
  w->SetField("fund_account", "100200");
  w->ResetFields();
  std::vector<std::pair<std::string, rt::Variant>> expected = {
      {"user_type", "1"},       {"op_branch_no", 8},          {"operator_no", "1001"},
      {"op_password", "112233"}, {"op_station", "00-16-3E-12-34-56"}, {"op_entrust_way", "4"},
      {"menu_id", 830303},      {"branch_no", 12},             {"audit_action", "0"},
      {"sysnode_id", 2}};
  // Ten entries and no more: fund_account, set before ResetFields, must be gone, so the reset
  // replaces the store rather than adding to it.
  ASSERT_EQ(w->Fields.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(w->Fields[i].Name, expected[i].first);
    EXPECT_EQ(w->Fields[i].Value, expected[i].second) << expected[i].first;
  }
  // Without a client the branch is the operator's.
  w->SetClientBranchNo(0);
  // The client's branch is read at reset time. Changing it to 0 shows in the store only after this
  // second call, which then falls back from 12 to the operator's 8.
  w->ResetFields();
  EXPECT_EQ(w->GetField("branch_no", 'I'), rt::Variant(8));
}

TEST_F(Sending, SetFieldTrimsTheNameGetFieldDoesNot) {
  w->ResetFields();
  w->SetField("  branch_no\t", 5);
  EXPECT_EQ(w->Fields.size(), 10u);  // the existing entry changed, none was added
  EXPECT_EQ(w->GetField("branch_no", 'I'), rt::Variant(5));
  // The padded name finds nothing, so the answer is the default for a missing integer, which is
  // the text "0" and not the 5 just stored.
  EXPECT_EQ(w->GetField(" branch_no ", 'I'), rt::Variant("0"));
  w->SetField("fund_account", "100200");
  EXPECT_EQ(w->Fields.back().Name, "fund_account");
  // A second set under the same name overwrites in place: the header's 10 entries plus
  // fund_account stay at 11.
  w->SetField("fund_account", "100300");
  EXPECT_EQ(w->Fields.size(), 11u);
  EXPECT_EQ(w->GetField("fund_account", 'S'), rt::Variant("100300"));
  // A missing name, by kind.
  for (char kind : {'S', 'I', 'F', '0'})
    EXPECT_EQ(w->GetField("no_such", kind), rt::Variant(kind == 'S' ? "" : "0")) << kind;
}

TEST_F(Sending, OnlyDeclaredColumnsTravelWithTheStoreValues) {
  w->SetClientBranchNo(12);
  w->ResetFields();
  w->SetField("fund_account", "100200");
  w->SetField("occur_amount", 1000.5);
  // Present in the store but not in the packet, so it must be absent from the column list checked
  // below.
  w->SetField("not_declared", "x");
  DeclareSplit(w);
  t.backend.On(250201, host::Reply::Rows(host::RowsOf({"serial_no"}, {{"77"}})));
  EXPECT_EQ(w->SendRequest(250201, 0, true, true, 0), 0);
  const host::Request& r = Only();
  EXPECT_EQ(probe::ColumnNames(r.body), (std::vector<std::string>{"op_branch_no", "operator_no", "function_id",
                                                                  "branch_no", "fund_account", "occur_amount",
                                                                  "remark"}));
  EXPECT_EQ(probe::ColumnOf(r.body, "occur_amount").type, host::ColType::Float);
  EXPECT_EQ(probe::ColumnOf(r.body, "operator_no").width, 18);
  EXPECT_EQ(r.Str("operator_no"), "1001");
  EXPECT_EQ(r.Str("fund_account"), "100200");
  EXPECT_EQ(r.body.Get(0, "occur_amount"), rt::Variant(1000.5));
  EXPECT_EQ(r.Str("function_id"), "250201");
  EXPECT_EQ(r.Str("remark"), "");  // declared without a store entry: the packer's default
  EXPECT_EQ(r.functionId, 250201);
  // The destination is taken from branch_no, here the client's 12 that ResetFields put in the
  // store, and not the operator's 8.
  EXPECT_EQ(r.destBranch, 12);
  EXPECT_EQ(r.sysNode, 2);
  EXPECT_EQ(r.waitTimeout, 6000);
  // The answer stays in the reader.
  EXPECT_EQ(w->GetBizUnpacker()->FieldOf(rt::Variant("serial_no"))->Value().ToStr(), "77");
  EXPECT_TRUE(t.ui.dialogs.empty());
}

TEST_F(Sending, TheStoresFunctionIdIsWrittenOnlyWhenMissing) {
  struct Case {
    int preset;  // 0: no entry
    int argument;
    std::string inStore;  // after sending
    std::string inPacket;
  } cases[] = {
      {250201, 250300, "250201", "250201"},
      {0, 250300, "250300", "250300"},
      {0, 512506, "0", "0"},  // never written into the store
  };
  // In the first case the store keeps 250201 although 250300 is sent: the body carries the preset
  // while the request itself carries the argument. In the last case nothing is stored, so both
  // lookups give their default 0, yet the request still goes out as 512506.
  for (const Case& c : cases) {
    t.backend.Clear();
    w->ResetFields();
    if (c.preset) w->SetField("function_id", c.preset);
    DeclareSplit(w);
    w->SendRequest(c.argument, 0, true, true, 0);
    EXPECT_EQ(w->GetField("function_id", '0').ToStr(), c.inStore) << c.argument;
    EXPECT_EQ(Only().Str("function_id"), c.inPacket) << c.argument;
    EXPECT_EQ(Only().functionId, c.argument);
  }
}

TEST_F(Sending, DestinationBranchAndSystemNode) {
  struct Case {
    std::string what;
    bool declareBranch;
    int storeBranch, clientBranch;
    int sysNodeArg, storeNode;
    bool fill;
    int dest, node;
  } cases[] = {
      {"store branch", true, 12, 12, 0, 2, true, 12, 2},
      {"store branch 0: operator's, not the client's", true, 0, 12, 0, 2, true, 8, 2},
      {"undeclared branch_no", false, 12, 12, 0, 2, true, 8, 2},
      {"node argument first", true, 12, 0, 7, 5, true, 12, 7},
      {"then the store's node", true, 12, 0, 0, 5, true, 12, 5},
      {"then SysID", true, 12, 0, 0, 0, true, 12, 2},
      {"not from the store: SysID", true, 12, 0, 0, 5, false, 8, 2},
  };
  for (const Case& c : cases) {
    t.backend.Clear();
    // Must precede ResetFields, which copies the client's branch into the store; the SetField
    // below then overrides it with the case's own value.
    w->SetClientBranchNo(c.clientBranch);
    w->ResetFields();
    w->SetField("branch_no", c.storeBranch);
    w->SetField("sysnode_id", c.storeNode);
    DeclareSplit(w, c.declareBranch);
    // With fill false the store is left out altogether: stored branch 12 and node 5 are ignored,
    // giving the operator's branch 8 and SysID 2. The undeclared case shows that a stored branch
    // alone is not enough, since the column must be in the packet too.
    w->SendRequest(250201, c.sysNodeArg, true, c.fill, 0);
    EXPECT_EQ(Only().destBranch, c.dest) << c.what;
    EXPECT_EQ(Only().sysNode, c.node) << c.what;
  }
}

TEST_F(Sending, ReceiveAttemptsFollowTheTimeOut) {
  struct Case {
    int timeout;
    int timeoutEntry;  // 0: none
    int attempts;
  } cases[] = {{0, 0, 2}, {3000, 0, 1}, {6000, 0, 2}, {12000, 0, 3}, {0, 12000, 3}, {4999, 0, 1}};
  // The attempts come to the time-out divided by 5000, rounded down, plus one: 4999 gives 1, 6000
  // gives 2 and 12000 gives 3. An argument of 0 uses the store's timeout entry, or behaves like
  // 6000 when there is none.
  for (const Case& c : cases) {
    t.backend.Clear();
    t.ui.Clear();
    // Drops the timeout entry of the previous case, which would otherwise still be in the store.
    w->ResetFields();
    if (c.timeoutEntry) w->SetField("timeout", c.timeoutEntry);
    DeclareSplit(w);
    t.backend.On(250201, host::Reply::Silent());
    std::uint64_t before = t.clock.TotalWaited();
    EXPECT_EQ(w->SendRequest(250201, 0, false, true, c.timeout), -1);
    EXPECT_EQ(t.host->channel.LastAttempts(), c.attempts) << c.timeout << "/" << c.timeoutEntry;
    // Each attempt waits its full 5000, so a time-out of 3000 really takes 5000 and one of 12000
    // takes 15000.
    EXPECT_EQ(t.clock.TotalWaited() - before, 5000u * c.attempts);
    ASSERT_EQ(t.ui.dialogs.size(), 1u);
    EXPECT_EQ(t.ui.Last().text, "数据包接收失败\n\r错  误  号:-103\n\r错误信息:接收应答超时");
    EXPECT_EQ(t.ui.Last().caption, kWarning);
    EXPECT_EQ(t.ui.Last().flags, 64);
  }
  // An answer in the last attempt still counts.
  t.ui.Clear();
  host::Reply late = host::Reply::Empty();
  // The first attempt finds nothing and the second gets the answer. A time-out of 6000 allows
  // exactly these two, so a shorter one such as 3000 would fail here.
  late.lateAttempts = 1;
  t.backend.On(250201, late);
  DeclareSplit(w);
  EXPECT_EQ(w->SendRequest(250201, 0, true, true, 6000), 0);
  EXPECT_EQ(t.host->channel.LastAttempts(), 2);
  EXPECT_TRUE(t.ui.dialogs.empty());
}

TEST_F(Sending, TransportFailuresAreShownWhateverShowErrorSays) {
  struct Case {
    host::Reply reply;
    int unreadableErrorNo;
    int result;
    std::string text;
  } cases[] = {
      {host::Reply::SendFails(-5, "网络连接已断开"), -201, -1,
       "数据包发送失败\n\r错  误  号:-5\n\r错误信息:网络连接已断开"},
      {host::Reply::Garbled(), -201, -201, "-201:应答数据包格式错误"},
      // A reader that fails without a number never makes it a success.
      {host::Reply::Garbled(), 0, -1, "0:应答数据包格式错误"},
      // A readable frame that says 0 over a body that is no packet is no success.
      {host::Reply::GarbledBody(), -201, -1, "数据包接收失败\n\r错  误  号:-1\n\r错误信息:应答数据无法读取"},
  };
  // The reader is reached through its concrete type because the error number it reports for an
  // unreadable frame is set on it directly.
  auto* answer = dynamic_cast<host::W4Unpacker*>(w->GetCommUnpacker());
  ASSERT_NE(answer, nullptr);
  for (const Case& c : cases) {
    t.ui.Clear();
    // Set for every case, since the same reader object serves them all.
    answer->unreadableErrorNo = c.unreadableErrorNo;
    t.backend.On(250201, c.reply);
    DeclareSplit(w);
    // showError is false here, yet a dialog is expected each time. The result is also never 0: a
    // reader reporting 0 still gives -1, although the text shows the 0.
    EXPECT_EQ(w->SendRequest(250201, 0, false, true, 0), c.result);
    ASSERT_EQ(t.ui.dialogs.size(), 1u) << c.text;
    EXPECT_EQ(t.ui.Last().text, c.text);
    EXPECT_EQ(t.ui.Last().caption, kWarning);
    EXPECT_EQ(t.ui.Last().flags, 64);
  }
}

TEST_F(Sending, BackEndErrorsShowOnlyWhenAsked) {
  struct Case {
    bool showError;
    bool commandLine;
    bool hasCommandLineService;
    std::vector<std::string> texts;
  } cases[] = {
      {true, false, true, {"错  误  号:1234\n\r错误信息:可用份额不足"}},
      {true, true, true, {"错  误  号:1234\n\r错误路径:fund.split\n\r错误信息:可用份额不足"}},
      {true, true, false, {"错  误  号:1234\n\r错误信息:可用份额不足"}},
      {false, true, true, {}},
  };
  for (const Case& c : cases) {
    t.ui.Clear();
    t.host->commandLine.value = c.commandLine;
    // Adding and removing are both done per case, so the last case gets back the service that the
    // third one removed. The error path appears only if the service is registered and its value is
    // true.
    if (c.hasCommandLineService) t.host->Services().Add("G_CommandLine", &t.host->commandLine);
    else t.host->Services().Remove("G_CommandLine");
    t.backend.On(250201, host::Reply::Fail(1234, "可用份额不足", "fund.split"));
    DeclareSplit(w);
    // The back end's number is returned whether or not it was shown, so a caller that passes false
    // can still tell what failed.
    EXPECT_EQ(w->SendRequest(250201, 0, c.showError, true, 0), 1234);
    EXPECT_EQ(t.ui.Texts(), c.texts);
    for (const auto& d : t.ui.dialogs) {
      EXPECT_EQ(d.caption, kWarning);
      EXPECT_EQ(d.flags, 64);
    }
  }
}

TEST_F(Sending, APacketThatCannotBeCopiedIsNotSent) {
  auto* packer = dynamic_cast<host::BizPacker*>(w->GetBizPacker());
  ASSERT_NE(packer, nullptr);
  // The copy is needed with and without the store's values, so both ways must stop before anything
  // reaches the back end.
  for (bool fill : {true, false}) {
    t.ui.Clear();
    w->ResetFields();
    DeclareSplit(w);
    packer->failBuffer = true;
    EXPECT_EQ(w->SendRequest(250201, 0, true, fill, 0), -1);
    EXPECT_TRUE(t.backend.Requests().empty());
    EXPECT_EQ(t.ui.Texts(), (std::vector<std::string>{"请求数据包复制失败,请求未发送!"}));
  }
  // An unfinished packet cannot be copied either.
  t.ui.Clear();
  // A second window whose packer never saw BeginPack or EndPack.
  auto* fresh = probe::OpenPlain(t);
  fresh->ResetFields();
  EXPECT_EQ(fresh->SendRequest(250201, 0, true, true, 0), -1);
  EXPECT_TRUE(t.backend.Requests().empty());
}

TEST_F(Sending, SendFieldRequestSendsTheWholeStoreAsText) {
  w->ResetFields();
  w->SetField("short", std::string(255, 'x'));
  w->SetField("long", std::string(256, 'y'));
  // Only 255 characters, but 分 takes two bytes in GBK, so the value is 256 bytes long. Counting
  // characters would wrongly choose the narrow column.
  w->SetField("wide", std::string("分") + std::string(254, 'z'));  // 256 GBK bytes
  w->SetField("branch_no", 12);
  w->SetField("sysnode_id", 5);
  // No packet is declared before this call; the columns are built from the store itself, in its
  // order.
  EXPECT_EQ(w->SendFieldRequest(250201), 0);
  const host::Request& r = Only();
  ASSERT_EQ(r.body.columns.size(), w->Fields.size());
  for (std::size_t i = 0; i < w->Fields.size(); ++i) {
    EXPECT_EQ(r.body.columns[i].name, w->Fields[i].Name);
    EXPECT_EQ(r.body.columns[i].type, host::ColType::Str);
    // Values up to 255 bytes get width 256, and from 256 bytes on the width is 2000.
    EXPECT_EQ(r.body.columns[i].width, w->Fields[i].Name == "long" || w->Fields[i].Name == "wide" ? 2000 : 256)
        << w->Fields[i].Name;
  }
  EXPECT_EQ(r.Str("long"), std::string(256, 'y'));
  EXPECT_EQ(r.Str("op_branch_no"), "8");
  EXPECT_EQ(r.functionId, 250201);
  EXPECT_EQ(r.destBranch, 12);
  EXPECT_EQ(r.sysNode, 5);
}

TEST_F(Sending, BeginRequestPacketDeclaresTheOperatorHeader) {
  w->SetClientBranchNo(12);
  w->BeginRequestPacket();
  auto* packer = dynamic_cast<host::BizPacker*>(w->GetBizPacker());
  const host::Packet& p = packer->Current();
  EXPECT_EQ(probe::ColumnNames(p), (std::vector<std::string>{"op_branch_no", "operator_no", "user_type",
                                                             "op_station", "op_entrust_way", "menu_id",
                                                             "function_id", "branch_no", "op_password",
                                                             "audit_action"}));
  std::vector<int> widths;
  // Integer columns are marked -1, so one list checks both the types and the text widths.
  for (const auto& c : p.columns) widths.push_back(c.type == host::ColType::Int ? -1 : c.width);
  EXPECT_EQ(widths, (std::vector<int>{-1, 18, 1, 64, 1, -1, -1, -1, 15, 1}));
  EXPECT_EQ(p.Str("op_branch_no"), "8");
  EXPECT_EQ(p.Str("operator_no"), "1001");
  EXPECT_EQ(p.Str("user_type"), "1");
  EXPECT_EQ(p.Str("op_station"), "00-16-3E-12-34-56");
  EXPECT_EQ(p.Str("op_entrust_way"), "4");
  EXPECT_EQ(p.Str("menu_id"), "830303");
  EXPECT_EQ(p.Str("function_id"), "0");  // left to the caller
  EXPECT_EQ(p.Str("branch_no"), "12");
  EXPECT_EQ(p.Str("op_password"), "112233");
  EXPECT_EQ(p.Str("audit_action"), "0");
}

TEST_F(Sending, PumpMessagesTakesOneMessageOfAWindowOrAll) {
  auto* other = t.Open<TfrmRimofc>();
  int seen = 0;
  other->OnClose = [&](TComponent*, TCloseAction&) { ++seen; };
  Application().PostMessage(other->Handle(), WM_CLOSE, 0, 0);
  Application().PostMessage(other->Handle(), WM_CLOSE, 0, 0);
  // Two closes are queued, and a call with a handle handles just one of them; the call with 0
  // below takes the one that is left.
  w->PumpMessages(other->Handle());
  EXPECT_EQ(seen, 1);
  w->PumpMessages(0);
  EXPECT_EQ(seen, 2);
}

// A window waiting for an answer keeps running the message loop; what arrives
// meanwhile must not send a second packet on its packer, nor close or free it
// under the wait.
TEST(SendingReentry, AWaitingWindowRefusesRequestsAndDefersCloses) {
  th::TestHost t;
  auto* w = probe::OpenAccountProbe(t);
  std::vector<bool> closedWhileWaiting;
  bool destroyed = false;
  // Records for every close whether the window was still waiting, so a close that came too early
  // can be told from a deferred one.
  w->OnClose = [&](TComponent*, TCloseAction&) { closedWhileWaiting.push_back(w->Waiting()); };
  w->OnDestroy = [&](TComponent*) { destroyed = true; };

  host::Reply late = host::Reply::Empty();
  late.lateAttempts = 1;  // the first attempt finds nothing: the loop runs once
  t.backend.On(250201, late);
  w->ResetFields();
  DeclareSplit(w);
  // Everything is queued before the send, so the wait's own message loop is what delivers it.
  Application().PostMessage(w->Handle(), probe::TfrmAccountProbe::kMsgRequest, 0, 0);
  Application().PostMessage(w->Handle(), WM_BIZNOTIFY, BIZNOTIFY_HOTKEY, 27);  // Esc: CloseBizForm
  Application().PostMessage(w->Handle(), WM_CLOSE, 0, 0);
  w->Release();

  EXPECT_EQ(w->SendRequest(250201, 0, true, true, 0), 0);
  // The nested request was refused with -1 while the outer one went on to succeed.
  EXPECT_EQ(w->nestedResults, (std::vector<int>{-1}));
  EXPECT_EQ(t.backend.Count(250300), 0);
  EXPECT_EQ(t.backend.Requests().size(), 1u);
  EXPECT_EQ(t.ui.Texts(), (std::vector<std::string>{"当前窗口正在等待上一笔请求的应答,请稍后再试!"}));
  // Nothing closed under the wait; the answer is the window's own.
  EXPECT_TRUE(closedWhileWaiting.empty());
  EXPECT_FALSE(destroyed);
  EXPECT_TRUE(w->Visible());
  EXPECT_FALSE(w->Waiting());
  EXPECT_EQ(t.Layout()->bizFormClosedCalls, 0);

  // The put-off closes and the release take effect here. The window is gone afterwards, so the
  // checks below use only local flags and the host.
  t.Pump();
  EXPECT_FALSE(closedWhileWaiting.empty());
  for (bool b : closedWhileWaiting) EXPECT_FALSE(b);
  // Two closes were queued, by Esc and by WM_CLOSE, but the host must be told only once.
  EXPECT_EQ(t.Layout()->bizFormClosedCalls, 1);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(t.Layout()->FormCount(), 0);
}
