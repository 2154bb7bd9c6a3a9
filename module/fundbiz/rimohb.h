#pragma once
// 基金盘后业务合并: merges a client's fund class shares back into the main fund
// after the close (function 250200, voucher 22086).
#include "fundbiz/fundform.h"

class TfrmRimohb : public TFundBizForm {
 public:
  explicit TfrmRimohb(TComponent* owner) : TFundBizForm(owner) { warnRefusals_ = true; }
  const char* ClassName() const override { return "TfrmRimohb"; }
  void DeclareLayout(THandlerTable& table) override;

  // The amount may not exceed the mergeable amount.
  void hedAmountValidate(TComponent* Sender, bool& Accept);
  // Fills the store and sends the merge; true on success.
  bool SendMerge();

 protected:
  int BusinessFunction() const override { return 250200; }
  int VoucherNo() const override { return 22086; }
  std::vector<TLabel*> FundLabels() const override;
  void StockInfoShown() override;
  void MainCodeMissing() override;
  std::string NotMainCodeText() const override { return "该基金代码不是主基金代码，不能合并。"; }
  bool SendBusiness() override { return SendMerge(); }
  // The client and fund labels, with the entrust number, stay shown.
  void ClearAfterOperation() override { ClearGroup(3); }
};
