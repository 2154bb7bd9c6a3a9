/*
 * Subscribes to a fund or redeems it in one window, with the menu number choosing the function,
 * voucher, texts and unit. Validating the code runs the stock, main-code, holding, balance, status
 * and kind queries in turn, and the status answer leaves the units that the amount check uses. OK
 * then sends the order through the shared SendOrder and prints the voucher at once, while the
 * order data is still in entrust_.
 */
#include "fundbiz/rimoappredeem.h"

#include <cmath>
#include <cstdint>

#include "forms/stdctrls.h"
#include "frame/hostservices.h"
#include "frame/utils.h"
#include "runtime/strings.h"
#include "services/entrust.h"
#include "services/fund.h"
#include "services/packing.h"
#include "vouchers/proof.h"

namespace {

// Amounts and units are compared in ten-thousandths.
constexpr double kUnitScale = 10000;

}  // namespace

void TfrmRimoappredeem::DeclareLayout(THandlerTable& t) {
  TFundBizForm::DeclareLayout(t);
  t.Field("lbEnableBalance", lbEnableBalance);
  t.On("hedAmountValidate", this, &TfrmRimoappredeem::hedAmountValidate);
}

bool TfrmRimoappredeem::Subscription() const { return GetCommonInfo().MenuId == kSubscriptionMenu; }
int TfrmRimoappredeem::BusinessFunction() const { return Subscription() ? 250209 : 250210; }
int TfrmRimoappredeem::VoucherNo() const { return Subscription() ? 222 : 224; }

TAccountFlowOptions TfrmRimoappredeem::FlowOptions() const {
  TAccountFlowOptions o = TFundBizForm::FlowOptions();
  o.NoHolderNamesMarket = true;
  o.CreditRefusal = "信用账户不允许做基金盘后业务";
  return o;
}

// ClearGroup(2) empties these on a new account and after an operation; the balance label is listed
// so that one client's money is not left showing for the next.
std::vector<TLabel*> TfrmRimoappredeem::FundLabels() const {
  return {lbStockName, lbEnableAmount, lbEnableBalance, lbSerialNo};
}

void TfrmRimoappredeem::InitBizForm() {
  TFundBizForm::InitBizForm();
  SetupCaptions();
  idle_ = true;
}

void TfrmRimoappredeem::SetupCaptions() {
  // A redemption keeps the texts and width of the layout.
  if (!Subscription()) return;
  lbhc->SetText("申购金额");
  lbUnit->SetVisible(false);
  hedAmount->Width = 121;
}

// ---- the code

void TfrmRimoappredeem::ValidateCode(bool& Accept) {
  // The units are those of the code validated last.
  appUnit_ = 0;
  // Zero also means no unit is known, and hedAmountValidate then checks nothing.
  redemptionUnit_ = 0;
  if (!CodeOfMarketForClient()) return;

  // The enable amount shows "0" until QueryAmounts puts the holding there.
  const bool stock = LoadStockInfo("0");
  bool holding = false;
  if (stock) {
    if (!QueryMainCode()) {
      MsgBox("该代码在基金盘后行情中不存在。", "提示", 0);
      lbEnableAmount->SetText("0.00");
      return;
    }
    // A missing holding refuses nothing yet; the last line of this method weighs it against the
    // business.
    holding = QueryAmounts();
  }

  // The balance is for display: when its query fails, "0" is shown and validation goes on.
  lbEnableBalance->SetText(fund_->QueryBalance("0", fund_->FundAccount, '0', "")
                               ? rt::FloatToStr(fund_->EnableBalance)
                               : std::string("0"));
  bool statusChecked = false;
  // A refusing status skips the kind query, so the operator sees one warning, not two.
  if (!CheckFundStatus(statusChecked) || !CheckStockType()) return;
  // A subscription is paid with money: the client need hold none of the fund,
  // but without a holding the fund's status must have been checked and passed.
  Accept = stock && (holding || (Subscription() && statusChecked));
}

bool TfrmRimoappredeem::CheckFundStatus(bool& checked) {
  checked = false;
  IBizUnpacker* r = SendCodeQuery(112303);
  // Without an answer the status refuses nothing, but checked stays false and the units stay 0.
  if (!r || r->Eof()) return true;
  checked = true;
  const char status = FirstChar(AnswerStr(r, "fund_status"));
  // The units are taken before the status is judged, so they are set even for a refused fund.
  appUnit_ = AnswerFloat(r, "app_unit");
  redemptionUnit_ = AnswerFloat(r, "redemption_unit");
  // Each character is one refusing status. '3' stops only a subscription and '2' only a
  // redemption; the others stop both.
  const std::string refused = Subscription() ? "13469z" : "12469z";
  if (status == '\0' || refused.find(status) == std::string::npos) return true;
  MsgBox("该基金处于" +
             TDictService::GetFlagsCaption(GetCommonInfo().Dictionary, "ofund_fundcode_status", std::string(1, status)) +
             (Subscription() ? "，不能申购！" : "，不能赎回！"),
         "警告", 64);
  return false;
}

bool TfrmRimoappredeem::CheckStockType() {
  IBizUnpacker* r = SendCodeQuery(112028);
  // A failed query refuses nothing; an answer passes only with kind 'm'.
  if (!r || FirstChar(AnswerStr(r, "stock_type")) == 'm') return true;
  MsgBox("基金盘后业务申赎只能委托资管份额转让代码", "警告", 64);
  return false;
}

bool TfrmRimoappredeem::QueryAmounts() { return QueryHolding(250062); }

// ---- the amount

void TfrmRimoappredeem::hedAmountValidate(TComponent*, bool& Accept) {
  Accept = true;
  const double unit = Subscription() ? appUnit_ : redemptionUnit_;
  if (unit <= 0) return;
  // A whole multiple, counted exactly: the amount and the unit in
  // ten-thousandths, as whole numbers.
  const std::int64_t amount = std::llround(hedAmount->AsFloat() * kUnitScale);
  // With a unit of 0.1 the step is 1000, and an amount of 0.3 becomes 3000, remainder 0; dividing
  // the doubles directly could miss that.
  const std::int64_t step = std::llround(unit * kUnitScale);
  // A unit below 0.00005 rounds to step 0, which must not reach the remainder. An amount of 0
  // passes as a multiple.
  if (step <= 0 || amount % step == 0) return;
  MsgBox(Subscription() ? "申购金额必须为申购单位的整数倍！  申购最小单位：" + rt::FloatToStr(unit)
                        : "赎回数量必须为赎回单位的整数倍！  赎回最小单位：" + rt::FloatToStr(unit),
         "警告", 0);
  Accept = false;
}

// ---- the order

bool TfrmRimoappredeem::SendAppRedeem() {
  if (!SendOrder(BusinessFunction(), Subscription() ? "entrust_balance" : "entrust_amount")) return false;
  TEntrust& e = *entrust_;
  // SendOrder has filled only EntrustAmount; the voucher data gets the same whole number as its
  // balance, for either business.
  e.EntrustBalance = static_cast<double>(AmountWhole());
  e.StockAccount = hcbStkAcco->Text();
  PrintBusinessVoucher(this, VoucherNo(), 0, &e, "1", " ", " ");
  return true;
}

void TfrmRimoappredeem::AfterSuccess() { MsgBox("操作成功!", "提示", 0); }
