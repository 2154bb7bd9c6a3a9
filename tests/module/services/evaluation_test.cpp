#include "services/evaluation.h"

#include <gtest/gtest.h>

#include "frame/waitquery.h"
#include "runtime/exceptions.h"
#include "service_window.h"

namespace {

using host::Reply;
using host::RowsOf;

// 250203 carries the evaluation mark in the sample catalogue; 250201 does not.
constexpr int kMarked = 250203;
constexpr int kUnmarked = 250201;

// The reference device, watched from inside the wait: whether the wait box was
// up, with which text, and whether the window under it was disabled.
struct WatchedDevice : host::RatingDeviceService {
  bool WaitForRating(std::intptr_t handle, std::uint8_t (&block)[25], std::int32_t timeoutMs) override {
    TfrmWaitQuery* box = WaitQuery();
    boxTexts.push_back(box ? box->Label1->Caption() : std::string("(none)"));
    coveredDisabled.push_back(box && box->Covered() && !box->Covered()->Enabled());
    handles.push_back(handle);
    return host::RatingDeviceService::WaitForRating(handle, block, timeoutMs);
  }
  std::vector<std::string> boxTexts;
  std::vector<bool> coveredDisabled;
  std::vector<std::intptr_t> handles;
};

struct Evaluation : ::testing::Test {
  Evaluation() {
    t.host->Services().Add("G_Cact", &device);
    t.backend.Always(kEvaluationFunction, Reply::Empty());
  }
  ~Evaluation() override { HideWaitQuery(); }
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
  WatchedDevice device;
};

TEST_F(Evaluation, SendsTheRatingOfThePendingFunctionUnderTheWaitBox) {
  struct Case {
    const char* what;
    int device;  // a rating byte, -1 no rating in time, -2 the device fails
    int sent;
  };
  const Case cases[] = {
      {"the byte the device wrote", 5, 5},
      {"a byte above 127 stays positive", 200, 200},
      {"no rating within the time-out", -1, kRatingNotGiven},
      {"a device failure", -2, kRatingDeviceFailure},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The audit check remembers a function that asks for an evaluation.
    ASSERT_EQ(w->RunAuditCheck(kMarked, true, true, "", "", '0', "", "", '0'), 0);
    ASSERT_EQ(w->EvaluationFunctionId, kMarked);
    device.ratings = {c.device};
    const int before = t.backend.Count(kEvaluationFunction);

    EXPECT_TRUE(WaitClientEvaluation(w, -1, 4711, "C001", "10001", 12));

    EXPECT_EQ(w->EvaluationFunctionId, -1);
    EXPECT_EQ(device.timeouts.back(), 10000);
    EXPECT_EQ(device.handles.back(), 0x5A);  // what RatingHandle gave
    EXPECT_EQ(device.boxTexts.back(), "正在等待客户评价，请稍等......");
    EXPECT_TRUE(device.coveredDisabled.back());
    EXPECT_EQ(WaitQuery(), nullptr);  // hidden again, after a failure as well
    EXPECT_TRUE(t.Layout()->Enabled());
    ASSERT_EQ(t.backend.Count(kEvaluationFunction), before + 1);
    const host::Request& r = t.backend.Last(kEvaluationFunction);
    EXPECT_EQ(r.Str("evl_level"), std::to_string(c.sent));
    EXPECT_EQ(r.Str("function_id"), std::to_string(kMarked));
    EXPECT_EQ(r.Str("join_serial_no"), "4711");
    EXPECT_EQ(r.Str("client_id"), "C001");
    EXPECT_EQ(r.Str("fund_account"), "10001");
    EXPECT_EQ(r.Str("branch_no"), "12");
  }
  EXPECT_TRUE(t.ui.dialogs.empty());
  const host::Request& r = t.backend.Last(kEvaluationFunction);
  EXPECT_EQ(svc::ColumnsOf(r),
            "op_branch_no:I operator_no:S18 user_type:S1 op_station:S64 op_entrust_way:S1 menu_id:I function_id:I "
            "branch_no:I op_password:S15 audit_action:S1 fund_account:S18 client_id:S18 evl_level:I "
            "join_serial_no:I");
  EXPECT_EQ(r.Str("operator_no"), "1001");
  EXPECT_EQ(r.Str("op_branch_no"), "8");
  EXPECT_EQ(r.sysNode, 2);       // the default node
  EXPECT_EQ(r.destBranch, 8);    // the operator's branch: the store is not used
  EXPECT_EQ(r.waitTimeout, 6000);
}

TEST_F(Evaluation, APendingFunctionIsEvaluatedOnce) {
  w->EvaluationFunctionId = kMarked;
  device.ratings = {3, 4};
  EXPECT_TRUE(WaitClientEvaluation(w, -1, 1, "C001", "10001", 8));
  EXPECT_FALSE(WaitClientEvaluation(w, -1, 1, "C001", "10001", 8));
  EXPECT_EQ(t.backend.Count(kEvaluationFunction), 1);
  EXPECT_EQ(device.timeouts.size(), 1u);
  EXPECT_EQ(w->EvaluationFunctionId, -1);
  // A function named by the caller leaves the pending one alone.
  w->EvaluationFunctionId = kMarked;
  EXPECT_TRUE(WaitClientEvaluation(w, kMarked, 1, "C001", "10001", 8));
  EXPECT_EQ(w->EvaluationFunctionId, kMarked);
  EXPECT_EQ(t.backend.Last(kEvaluationFunction).Str("evl_level"), "4");
}

TEST_F(Evaluation, NothingHappensWithoutAnEvaluationToTake) {
  struct Case {
    const char* what;
    int pending;
    int functionId;
    bool device;
  };
  const Case cases[] = {
      {"a new window has none pending", 0, -1, true},
      {"a function without the mark", kUnmarked, -1, true},
      {"a function the catalogue does not know", 0, 123456, true},
      {"a function id that is not positive", 0, -5, true},
      {"a host without the device", kMarked, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.device) t.host->Services().Remove("G_Cact");
    w->EvaluationFunctionId = c.pending;
    EXPECT_FALSE(WaitClientEvaluation(w, c.functionId, 1, "C001", "10001", 8));
    EXPECT_EQ(WaitQuery(), nullptr);
  }
  EXPECT_TRUE(device.timeouts.empty());
  EXPECT_EQ(t.backend.Count(kEvaluationFunction), 0);
  EXPECT_TRUE(t.ui.dialogs.empty());
}

TEST_F(Evaluation, JoinSerialNumberMinusOneTakesTheCurrentAnswers) {
  struct Case {
    rt::Variant serial;
    const char* sent;
  };
  const Case cases[] = {{"4321", "4321"}, {987, "987"}, {"abc", "0"}, {"", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    t.backend.On(110002, Reply::Rows(RowsOf({"serial_no"}, {{c.serial}})));
    w->BeginRequestPacket();
    w->GetBizPacker()->EndPack();
    ASSERT_EQ(w->SendRequest(110002, 0, true, false, 0), 0);
    device.ratings = {1};
    EXPECT_TRUE(WaitClientEvaluation(w, kMarked, -1, "C001", "10001", 8));
    EXPECT_EQ(t.backend.Last(kEvaluationFunction).Str("join_serial_no"), c.sent);
  }
}

TEST_F(Evaluation, ABackEndRefusalIsShownAndGivesFalse) {
  t.backend.On(kEvaluationFunction, Reply::Fail(-120, "评价记录失败"));
  device.ratings = {2};
  EXPECT_FALSE(WaitClientEvaluation(w, kMarked, 1, "C001", "10001", 8));
  ASSERT_EQ(t.ui.Texts().size(), 1u);
  EXPECT_EQ(t.ui.Texts().back(), "错  误  号:-120\n\r错误信息:评价记录失败");
  EXPECT_EQ(WaitQuery(), nullptr);
}

// A device whose handle cannot be had has failed as well: the failure rating is
// sent, and no wait box is left behind.
TEST_F(Evaluation, ADeviceWithoutAHandleIsADeviceFailure) {
  struct NoHandle : host::RatingDeviceService {
    std::intptr_t RatingHandle() override { throw rt::Exception("评价器未连接"); }
  } broken;
  t.host->Services().Add("G_Cact", &broken);
  EXPECT_TRUE(WaitClientEvaluation(w, kMarked, 1, "C001", "10001", 8));
  EXPECT_TRUE(broken.timeouts.empty());
  EXPECT_EQ(t.backend.Last(kEvaluationFunction).Str("evl_level"), "8");
  EXPECT_EQ(WaitQuery(), nullptr);
}

}  // namespace
