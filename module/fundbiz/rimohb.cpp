#include "fundbiz/rimohb.h"

#include "forms/application.h"
#include "forms/stdctrls.h"
#include "frame/utils.h"
#include "runtime/strings.h"
#include "services/entrust.h"

void TfrmRimohb::DeclareLayout(THandlerTable& t) {
  TFundBizForm::DeclareLayout(t);
  DeclareAmountLabels(t);
  t.On("hedAmountValidate", this, &TfrmRimohb::hedAmountValidate);
}

std::vector<TLabel*> TfrmRimohb::FundLabels() const {
  return {lbStockName, lbEnableAmount, lbMergeAmount, lbSplitAmount, lbSerialNo};
}

void TfrmRimohb::StockInfoShown() { lbMergeAmount->SetText(rt::IntToStr(Entrust()->CurrentAmount)); }

void TfrmRimohb::MainCodeMissing() { Application().MessageDlg("该代码在基金盘后行情中不存在。", TMsgDlgType::mtWarning, mbOK); }

void TfrmRimohb::hedAmountValidate(TComponent*, bool& Accept) {
  // Before a code is accepted nothing is mergeable; an empty amount is none.
  const double amount = StrToFloatDefault(rt::Trim(hedAmount->Text()), 0);
  const double mergeable = StrToFloatDefault(rt::Trim(lbMergeAmount->Caption()), 0);
  Accept = false;
  if (mergeable < amount) {
    MsgBox("合并数量不能大于可合数量！", "提示", 0);
    return;
  }
  Accept = true;
}

bool TfrmRimohb::SendMerge() { return SendOrder(250200, "entrust_amount"); }
