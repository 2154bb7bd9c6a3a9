#pragma once
// 修改网下股票费率比例: the modal dialog of the fee-rate window that shows one
// subscription and takes its new fee rate (0 to 1, at most four decimals).
// The window fills it and reads edtRate; the dialog's own part is its OK,
// which closes it only with the rate accepted now.
#include "forms/form.h"
#include "forms/stdctrls.h"
#include "frame/acceptance.h"
#include "frame/windowguard.h"

class TfrmRiMo_ETFSetUStockRate : public TCustomForm {
 public:
  using TCustomForm::TCustomForm;
  const char* ClassName() const override { return "TfrmRiMo_ETFSetUStockRate"; }
  // Its handlers run through the guard of the window it belongs to.
  THandlerGuard* HandlerGuard() override { return BusinessWindowGuard(Owner()); }
  void DeclareLayout(THandlerTable& t) override;
  void Loaded() override;

  // OK: the rate typed and not confirmed is confirmed as leaving the edit
  // would; refused, the dialog stays open with the focus on it.
  void btnOKClick(TComponent* Sender);

  // Confirms the rate as leaving its edit would: true when a rate (not an
  // empty edit) is accepted now. A rate change goes out only then.
  bool ConfirmRate();

  // What the dialog accepted: its rate.
  TAcceptChain Inputs;

  TQd08Edit* edtFundAccount = nullptr;
  TQd08Edit* edtStockAccount = nullptr;
  TQd08Edit* edtFStockCode = nullptr;
  TQd08Edit* edtCompCode = nullptr;
  TQd08Edit* edtAmount = nullptr;
  TQd08Edit* edtRate = nullptr;
  TQd08BitBtn* btnOK = nullptr;
  TQd08BitBtn* btnCancel = nullptr;

 private:
  TAcceptedInput* rate_ = nullptr;
};
