#pragma once
// 基金盘后业务分拆: splits a client's exchange-listed main fund shares into
// their classes after the close (function 250201, voucher 22085).
#include "fundbiz/fundform.h"

class TfrmRimofc : public TFundBizForm {
 public:
  using TFundBizForm::TFundBizForm;
  const char* ClassName() const override { return "TfrmRimofc"; }
  void DeclareLayout(THandlerTable& table) override;

  // Fills the store and sends the split; true on success.
  bool SendSplit();

 protected:
  int BusinessFunction() const override { return 250201; }
  int VoucherNo() const override { return 22085; }
  std::vector<TLabel*> FundLabels() const override;
  bool SendBusiness() override { return SendSplit(); }
};
