#include "fundbiz/rimofc.h"

#include "forms/stdctrls.h"

void TfrmRimofc::DeclareLayout(THandlerTable& t) {
  TFundBizForm::DeclareLayout(t);
  DeclareAmountLabels(t);
}

std::vector<TLabel*> TfrmRimofc::FundLabels() const {
  return {lbStockName, lbEnableAmount, lbSplitAmount, lbMergeAmount, lbSerialNo};
}

bool TfrmRimofc::SendSplit() { return SendOrder(250201, "entrust_amount"); }
