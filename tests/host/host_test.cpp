/*
 * Tests the host side, from single packets up to the running program. The early tests pack and
 * unpack data in memory, and the channel test sends packets to a scripted back end under a manual
 * clock, so that timeouts take no real time. Others cover the lending of pooled objects, the text
 * made for a request and the loading of a profile. The last two start RIMO_HOST_EXE as a child
 * process and judge it by its exit status and captured output.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "channel.h"
#include "frames.h"
#include "host.h"
#include "packet.h"
#include "pooled.h"
#include "scripted_backend.h"
#include "runtime/exceptions.h"
#include "system/clock.h"
#include "system/env.h"
#include "test_host.h"

using namespace host;

TEST(Packet, RoundTripsTypedColumnsAndRows) {
  Packet p;
  p.columns = {{"a", ColType::Int, 0}, {"b", ColType::Float, 2}, {"c", ColType::Str, 8}, {"d", ColType::Raw, 3}};
  // The second row holds a negative number, an empty text and an empty byte list, so that empty
  // values pass through the encoding too.
  p.rows = {{rt::Variant(7), rt::Variant(1.5), rt::Variant("营业"), rt::Variant(std::vector<std::uint8_t>{0, 1, 2})},
            {rt::Variant(-1), rt::Variant(0.0), rt::Variant(""), rt::Variant(std::vector<std::uint8_t>{})}};
  std::string bytes = p.Encode();
  auto q = Packet::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  ASSERT_TRUE(q);
  ASSERT_EQ(q->columns.size(), 4u);
  EXPECT_EQ(q->columns[2].width, 8);
  EXPECT_EQ(q->Get(0, "a").ToInt(), 7);
  EXPECT_EQ(q->Get(0, "c").ToStr(), "营业");
  EXPECT_EQ(q->Get(0, "d").ToBytes(), (std::vector<std::uint8_t>{0, 1, 2}));
  EXPECT_EQ(q->Get(1, "a").ToInt(), -1);
  // An unknown column reads as an empty value, not as an error.
  EXPECT_TRUE(q->Get(0, "zz").IsEmpty());
  // Losing even the last byte must make decoding fail rather than give a shortened packet.
  EXPECT_FALSE(Packet::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size() - 1));
  EXPECT_FALSE(Packet::Decode(nullptr, 0));
}

TEST(BizPacker, DeclaredColumnsDefaultsAndFitting) {
  BizPacker p;
  p.BeginPack();
  p.AddIntField("n");
  p.AddStrField("s", 5);
  p.AddFloatField("f", 2);
  p.AddStrField("unset", 4);
  // Three characters take 6 GBK bytes and the field holds 5. The third would be split, so 4 bytes
  // remain.
  p.FieldByName("s")->SetValue("营业部");
  // Text set into an integer field is converted; the reader gets the number 12.
  p.FieldByName("n")->SetValue("12");
  // The nearest double to 2.675 lies slightly below it, so rounding the exact binary value would
  // give 2.67. The test expects decimal rounding, 2.68.
  p.FieldByName("f")->SetValue(2.675);
  EXPECT_EQ(p.FieldByName("nope"), nullptr);
  p.EndPack();
  BizUnpacker r;
  ASSERT_TRUE(r.OpenPacket(p.GetPackBuffer(), p.GetPackSize()));
  EXPECT_EQ(r.FieldCount(), 4);
  EXPECT_EQ(r.FieldOf("s")->Value().ToStr(), "营业");  // cut to 5 GBK bytes
  EXPECT_EQ(r.FieldOf("n")->Value().ToInt(), 12);
  EXPECT_DOUBLE_EQ(r.FieldOf("f")->Value().ToFloat(), 2.68);
  EXPECT_EQ(r.FieldOf("unset")->Value().ToStr(), "");
  EXPECT_EQ(r.FieldOf(1)->Name(), "s");
  EXPECT_EQ(r.FieldOf("missing"), nullptr);
  // A packer copies a reader's columns in order.
  BizPacker q;
  q.BeginPack();
  q.CopyFieldsFrom(&r);
  ASSERT_EQ(q.Current().columns.size(), 4u);
  // Index 1 is "s", so its declared width was carried through the packet and the copy.
  EXPECT_EQ(q.Current().columns[1].width, 5);
  EXPECT_FALSE(r.OpenPacket(reinterpret_cast<const std::uint8_t*>("xx"), 2));
  EXPECT_NE(r.Status(), 0);
}

TEST(Channel, AnswersErrorsSilenceAndGarble) {
  sys::ManualClock clock;
  // Both waiting and TicksSince go through the installed clock. Should an ASSERT leave the test
  // early, the destructor of `clock` takes it out of the slot, so later tests do not see it.
  sys::SetClock(&clock);
  ScriptedBackEnd be;
  Channel ch(be);
  W4Packer wp;
  W4Unpacker wu;
  auto send = [&](int fn) {
    wp.SetFunctionId(fn);
    wp.SetDestBranch(8);
    // The literal contains zero bytes, so its length is passed along: 4 letters and 6 zeros.
    wp.SetBizData(reinterpret_cast<const std::uint8_t*>("QBP1\0\0\0\0\0\0"), 10);
    return ch.SendPacket(wp.GetChannelBuffer(), wp.GetChannelLength(), 6000);
  };
  // The scripts are keyed by function number; each send below picks its reply through the number
  // it is given.
  be.On(1, Reply::Rows(RowsOf({"x"}, {{rt::Variant("v")}})));
  be.On(2, Reply::Fail(1234, "余额不足", "path"));
  be.On(3, Reply::Silent());
  be.On(4, Reply::SendFails(-7, "网络断开"));
  be.On(5, Reply::Garbled());
  const std::uint8_t* data;
  std::int32_t len;

  int id = send(1);
  ASSERT_GT(id, 0);
  ASSERT_EQ(ch.ReceivePacket(id, 5000, data, len), 0);
  ASSERT_TRUE(wu.OpenChannelAnswer(data, len));
  EXPECT_EQ(wu.GetReturnCode(), 0);
  BizUnpacker r;
  ASSERT_TRUE(r.OpenPacket(wu.GetAnswerData(), wu.GetAnswerSize()));
  EXPECT_EQ(r.FieldOf("x")->Value().ToStr(), "v");
  EXPECT_EQ(be.Last(1).destBranch, 8);
  EXPECT_EQ(be.Last(1).sendTimeout, 6000);

  id = send(2);
  ASSERT_EQ(ch.ReceivePacket(id, 5000, data, len), 0);
  ASSERT_TRUE(wu.OpenChannelAnswer(data, len));
  // A business error still arrives as a good answer: receiving returns 0, and the code shows up
  // both here and as text in the error_no column.
  EXPECT_EQ(wu.GetReturnCode(), 1234);
  ASSERT_TRUE(r.OpenPacket(wu.GetAnswerData(), wu.GetAnswerSize()));
  EXPECT_EQ(r.FieldOf("error_no")->Value().ToStr(), "1234");
  EXPECT_EQ(r.FieldOf("error_info")->Value().ToStr(), "余额不足");
  EXPECT_EQ(r.FieldOf("error_pathinfo")->Value().ToStr(), "path");

  id = send(3);
  std::uint32_t t0 = sys::Ticks();
  // A silent back end uses up the full timeout on each call, so two calls of 5000 move the clock
  // by 10000.
  EXPECT_NE(ch.ReceivePacket(id, 5000, data, len), 0);
  EXPECT_NE(ch.ReceivePacket(id, 5000, data, len), 0);
  EXPECT_EQ(sys::TicksSince(t0), 10000u);  // waiting moved the clock, nothing slept
  EXPECT_EQ(ch.LastAttempts(), 2);

  // A failed send gives 0 instead of a positive id, and the channel keeps the back end's error
  // number and text.
  EXPECT_EQ(send(4), 0);
  EXPECT_EQ(ch.LastErrorNo(), -7);
  EXPECT_EQ(ch.LastErrorText(), "网络断开");

  id = send(5);
  // Garbled bytes are delivered normally; it is the unpacker that rejects them and sets a channel
  // error.
  ASSERT_EQ(ch.ReceivePacket(id, 5000, data, len), 0);
  EXPECT_FALSE(wu.OpenChannelAnswer(data, len));
  EXPECT_NE(wu.GetChannelErrorNo(), 0);
  sys::SetClock(nullptr);
}

TEST(ObjectPool, CountsWhatIsLentAndReturned) {
  ObjectPool pool;
  IPooledObject* a = pool.BorrowObject("TBiz2Packer");
  IPooledObject* b = pool.BorrowObject("TW4CommDataUnpacker");
  // An unknown class name gives nullptr and is not counted as lent, so two objects are
  // outstanding.
  EXPECT_EQ(pool.BorrowObject("TNoSuchClass"), nullptr);
  EXPECT_EQ(pool.Outstanding(), 2);
  pool.ReturnObject(b);
  pool.ReturnObject(a);
  pool.ReturnObject(a);  // twice: ignored
  EXPECT_EQ(pool.Outstanding(), 0);
  // The order is that of the returns, not of the borrowing, and the ignored second return leaves
  // no entry.
  EXPECT_EQ(pool.ReturnOrder(), (std::vector<std::string>{"TW4CommDataUnpacker", "TBiz2Packer"}));
}

TEST(DescribeRequest, MasksPasswordsAndBusinessData) {
  Request r;
  r.functionId = 121000;
  r.body.columns = {{"op_password", ColType::Str, 15}, {"auditop_password", ColType::Str, 15},
                    {"business_data", ColType::Raw, 4}, {"fund_account", ColType::Str, 18}};
  // The four raw bytes spell a readable word, so the search below would find it if they were
  // printed as text; only their count may appear. The account number must stay visible.
  r.body.rows = {{rt::Variant("s3cret"), rt::Variant("an0ther"), rt::Variant(std::vector<std::uint8_t>{'p', 'w', 'd', '1'}),
                  rt::Variant("1001")}};
  std::string d = DescribeRequest(r);
  EXPECT_EQ(d.find("s3cret"), std::string::npos);
  EXPECT_EQ(d.find("an0ther"), std::string::npos);
  EXPECT_EQ(d.find("pwd1"), std::string::npos);
  EXPECT_NE(d.find("1001"), std::string::npos);
  EXPECT_NE(d.find("(4 bytes)"), std::string::npos);
}

TEST(HostProfile, LoadsTheFileAndTakesThePasswordFromTheEnvironment) {
  th::TempDir dir;
  std::string path = dir.Write("host.ini",
                               "[PersonalData]\nBranchNo=12\nOperCode=2002\nPassword=infile\n"
                               "[NamedVar]\nAppDir=app\n"
                               "[Dictionary]\nid_kind=0|身份证;1|护照\n"
                               "[Branches]\n12=西城|3|0\n"
                               "[Functions]\n250201=分拆|2|1\n"
                               "[Audit]\nFunctions=250201, 250200\n"
                               "[Host]\nOperPasswordEnv=RIMO_TEST_PW\n");
  // The profile names this variable in OperPasswordEnv, and its value must win over the Password
  // line of the file.
  sys::SetEnv("RIMO_TEST_PW", "fromenv");
  HostProfile p = HostProfile::Load(path);
  // The variable can go before ApplyProfile because Load has already taken its value into the
  // profile.
  sys::UnsetEnv("RIMO_TEST_PW");
  ScriptedBackEnd be;
  Host h(be);
  h.ApplyProfile(p);
  EXPECT_EQ(h.personal.ReadValue("Password").ToStr(), "fromenv");
  EXPECT_EQ(h.personal.ReadValue("BranchNo").ToStr(), "12");
  // A relative AppDir is taken from the folder of the profile file.
  EXPECT_EQ(h.namedVars.ReadValue("AppDir").ToStr(), dir.Path() + "/app");
  std::string cap;
  EXPECT_TRUE(h.dictionary.Caption("id_kind", "1", cap));
  // Entries are separated by ';' and each is a value and its caption around '|', so "1" leads to
  // the second caption.
  EXPECT_EQ(cap, "护照");
  EXPECT_EQ(h.branches.Item(0)->SysNode, 3);
  // In "250201=分拆|2|1" the 2 is the password kind, returned as a character, and the 1 becomes
  // Flags.
  EXPECT_EQ(h.functions.PasswordKind(250201, "2002", 12), '2');
  EXPECT_EQ(h.functions.Item(0)->Flags, "1");
  EXPECT_EQ(h.auditList.Contains(250200), 1);
  // A missing profile throws; it does not give an empty one.
  EXPECT_THROW(HostProfile::Load(dir.Path() + "/none.ini"), rt::Exception);
}

TEST(HostProgram, RunsTheSessionAndNeverPrintsThePassword) {
  th::TempDir dir;
  std::string profile = dir.Write("host.ini",
                                  "[PersonalData]\nBranchNo=8\nOperCode=1001\nPassword=Zq9x7Secret\nSysID=2\n"
                                  "[Audit]\nFunctions=121000\n");
  // A session that plays as written with this profile: the program's exit
  // status tells whether its sessions were as expected.
  std::string cmd = std::string(RIMO_HOST_EXE) + " --trace --profile " + profile + " --session " + RIMO_SOURCE_DIR +
                    "/host/sessions/14-frmRiMo_ETFUStockInfoRate.session 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  // Called only after reading to the end of the output; a child still writing could otherwise be
  // cut off or block on a full pipe.
  int status = ::pclose(p);
  EXPECT_EQ(status, 0) << out;
  // Tracing is switched on for this run, so the password has to be absent from the trace as well.
  EXPECT_EQ(out.find("Zq9x7Secret"), std::string::npos);
  EXPECT_NE(out.find("category   C_RimoTradeEntry=基金盘后业务"), std::string::npos);
  EXPECT_NE(out.find("frmRimoappredeem: TfrmRimoappredeem"), std::string::npos);
  EXPECT_NE(out.find("pool: borrowed"), std::string::npos);
}

TEST(HostProgram, SplitsForTheSampleClientAndPrintsTheVoucher) {
  // No arguments: the program has to choose its sample sessions and supply their data by itself.
  std::string cmd = std::string(RIMO_HOST_EXE) + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  EXPECT_EQ(::pclose(p), 0) << out;
  const std::size_t session = out.find("session 01-rimofc");
  ASSERT_NE(session, std::string::npos) << out;
  // Searching starts at the session's own heading, so the same words printed earlier cannot
  // satisfy a step.
  const std::string seen = out.substr(session);
  // Typed through the components, in order, and what the operator saw.
  std::size_t at = 0;
  for (const char* step : {"> sedAccount: 20260101", "[modal TframeQPASS 请输资产账号20260101的交易密码:  ]",
                           "lbClientName: 张三", "> hedStockCode: 161901", "lbSplitAmount: 20000.00",
                           "> hedAmount: 1000", "> btnOK", "输出到文件:", "[提示] 操作成功!", "voucher:",
                           "示例证券总部营业部", "客户:张三", "基金:161901 示例分级   证券账号:0123456789",
                           "委托号:1001    分拆数量:1000(股)"}) {
    // Each search starts where the previous step was found, so a step that appears only earlier in
    // the output fails.
    const std::size_t next = seen.find(step, at);
    ASSERT_NE(next, std::string::npos) << step << "\n" << seen;
    at = next;
  }
  // The client's password is typed, never shown; the session's folder goes.
  EXPECT_EQ(out.find("135790"), std::string::npos);
  // The program prints the folder's path, which is cut out up to the line end. The child has
  // exited by now, so the folder must already be removed.
  const std::size_t folder = out.find("sessions in the host folder ");
  ASSERT_NE(folder, std::string::npos);
  const std::size_t from = folder + std::string("sessions in the host folder ").size();
  const std::string path = out.substr(from, out.find('\n', from) - from);
  EXPECT_FALSE(std::filesystem::exists(path)) << path;
}
