#include "fundbiz/RiMo_ETFSetUStockRate.h"

#include "runtime/strings.h"

void TfrmRiMo_ETFSetUStockRate::DeclareLayout(THandlerTable& t) {
  t.Field("edtFundAccount", edtFundAccount);
  t.Field("edtStockAccount", edtStockAccount);
  t.Field("edtFStockCode", edtFStockCode);
  t.Field("edtCompCode", edtCompCode);
  t.Field("edtAmount", edtAmount);
  t.Field("edtRate", edtRate);
  t.Field("btnOK", btnOK);
  t.Field("btnCancel", btnCancel);
  t.On("btnOKClick", this, &TfrmRiMo_ETFSetUStockRate::btnOKClick);
}

void TfrmRiMo_ETFSetUStockRate::Loaded() {
  TCustomForm::Loaded();
  rate_ = Inputs.Declare(edtRate);
}

bool TfrmRiMo_ETFSetUStockRate::ConfirmRate() {
  if (!Inputs.Confirm({rate_})) return false;
  // An empty edit is no rate.
  if (!rt::Trim(edtRate->Text()).empty()) return true;
  if (edtRate->CanFocus()) edtRate->SetFocus();
  return false;
}

void TfrmRiMo_ETFSetUStockRate::btnOKClick(TComponent*) {
  // The button gave the dialog its result; without a rate it takes it back.
  if (!ConfirmRate()) SetModalResult(mrNone);
}
