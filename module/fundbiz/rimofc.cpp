#include "fundbiz/rimofc.h"

#include "forms/stdctrls.h"

void TfrmRimofc::DeclareLayout(THandlerTable& t) {
  TFundBizForm::DeclareLayout(t);
  t.Field("lbSplitAmount", lbSplitAmount);
  t.Field("lbMergeAmount", lbMergeAmount);
  t.On("hcmbExchangeTypeChange", this, &TfrmRimofc::hcmbExchangeTypeChange);
}

std::vector<TLabel*> TfrmRimofc::FundLabels() const {
  return {lbStockName, lbEnableAmount, lbSplitAmount, lbMergeAmount, lbSerialNo};
}

void TfrmRimofc::hcmbExchangeTypeChange(TComponent*) {
  sedAccount->Reset();
  hcbStkAcco->ClearItems();
}

bool TfrmRimofc::SendSplit() { return SendOrder(250201, "entrust_amount"); }
