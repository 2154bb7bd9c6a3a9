#pragma once
// 修改网下股票费率比例: the modal dialog of the fee-rate window that shows one
// subscription and takes its new fee rate (0 to 1, at most four decimals). It
// has no code of its own: the window fills it and reads edtRate.
#include "forms/form.h"
#include "frame/windowguard.h"
#include "forms/stdctrls.h"

class TfrmRiMo_ETFSetUStockRate : public TCustomForm {
 public:
  using TCustomForm::TCustomForm;
  const char* ClassName() const override { return "TfrmRiMo_ETFSetUStockRate"; }
  // Its handlers run through the guard of the window it belongs to.
  THandlerGuard* HandlerGuard() override { return BusinessWindowGuard(Owner()); }
  void DeclareLayout(THandlerTable& t) override {
    t.Field("edtFundAccount", edtFundAccount);
    t.Field("edtStockAccount", edtStockAccount);
    t.Field("edtFStockCode", edtFStockCode);
    t.Field("edtCompCode", edtCompCode);
    t.Field("edtAmount", edtAmount);
    t.Field("edtRate", edtRate);
    t.Field("btnOK", btnOK);
    t.Field("btnCancel", btnCancel);
  }

  TQd08Edit* edtFundAccount = nullptr;
  TQd08Edit* edtStockAccount = nullptr;
  TQd08Edit* edtFStockCode = nullptr;
  TQd08Edit* edtCompCode = nullptr;
  TQd08Edit* edtAmount = nullptr;
  TQd08Edit* edtRate = nullptr;
  TQd08BitBtn* btnOK = nullptr;
  TQd08BitBtn* btnCancel = nullptr;
};
