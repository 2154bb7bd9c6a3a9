#include "services/evaluation.h"

#include <algorithm>

#include "frame/busiform.h"
#include "frame/waitquery.h"
#include "hostapi/services.h"
#include "services/packing.h"

namespace {

const char kWaitText[] = "正在等待客户评价，请稍等......";

// The device's rating, or the fallback when the client gave none in time or the
// device failed (either of its calls raising). The wait box is shown for the
// wait and hidden however it ends; the window waits meanwhile (the device may
// handle messages while the client rates).
int TakeRating(TBusiForm* form, IRatingDevice* device) {
  std::intptr_t handle;
  try {
    handle = device->RatingHandle();
  } catch (...) {
    return kRatingDeviceFailure;
  }
  ShowWaitQuery(kWaitText, 0);
  EvaluationBlock block;
  std::fill(std::begin(block), std::end(block), std::uint8_t{0});
  int rating;
  try {
    TBusiForm::TWait waiting(form);
    rating = device->WaitForRating(handle, block, kEvaluationTimeoutMs) ? block[kEvaluationBlockSize - 1]
                                                                        : kRatingNotGiven;
  } catch (...) {
    rating = kRatingDeviceFailure;
  }
  HideWaitQuery();
  return rating;
}

}  // namespace

bool WaitClientEvaluation(TBusiForm* Form, int FunctionId, int JoinSerialNo, const std::string& ClientId,
                          const std::string& FundAccount, int BranchNo) {
  if (!Form) return false;
  if (FunctionId == -1) {
    FunctionId = Form->EvaluationFunctionId;
    Form->EvaluationFunctionId = -1;
  }
  if (FunctionId <= 0 || !Form->NeedsClientEvaluation(FunctionId)) return false;
  auto* device = dynamic_cast<IRatingDevice*>(Form->GetService("G_Cact"));
  if (!device) return false;

  const int rating = TakeRating(Form, device);

  if (JoinSerialNo == -1) JoinSerialNo = AnswerInt(Form->GetBizUnpacker(), "serial_no");
  Form->BeginRequestPacket();
  IBizPacker* p = Form->GetBizPacker();
  AddColumns(p, {{"fund_account", 'S', 18}, {"client_id", 'S', 18}, {"evl_level", 'I'}, {"join_serial_no", 'I'}});
  PackValue(p, "branch_no", BranchNo);
  PackValue(p, "function_id", FunctionId);
  PackValue(p, "fund_account", FundAccount);
  PackValue(p, "client_id", ClientId);
  PackValue(p, "evl_level", rating);
  PackValue(p, "join_serial_no", JoinSerialNo);
  EndColumns(p);
  return Form->SendRequest(kEvaluationFunction, 0, true, false, 0) == 0;
}
