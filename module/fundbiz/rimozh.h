#pragma once
// 基金盘后业务转换: converts a client's shares of one listed fund into another
// fund after the close (function 250203 with the target code, voucher 22036).
#include "fundbiz/fundform.h"

class TfrmRimozh : public TFundBizForm {
 public:
  explicit TfrmRimozh(TComponent* owner);
  const char* ClassName() const override { return "TfrmRimozh"; }
  void DeclareLayout(THandlerTable& table) override;

  // Group 3 also empties the target code.
  void ClearGroup(int group) override;
  // Every amount: the back end judges it.
  void hedAmountValidate(TComponent* Sender, bool& Accept);
  // The code converted into, through the chooser and nothing else.
  void hedTransCodeValidate(TComponent* Sender, bool& Accept);
  // Fills the store and sends the conversion; true on success.
  bool SendConversion();

  TQd08Edit* hedTransCode = nullptr;

 protected:
  int BusinessFunction() const override { return 250203; }
  int VoucherNo() const override { return 22036; }
  std::vector<TLabel*> FundLabels() const override;
  // Any listed code of the chosen exchange type can be converted from.
  void ValidateCode(bool& Accept) override;
  // The target code, after the code and before the amount.
  std::vector<TAcceptedInput*> DeclareOwnInputs(TAcceptedInput* code) override;
  bool SendBusiness() override { return SendConversion(); }
  // The client and fund labels, with the entrust number, stay shown.
  void ClearAfterOperation() override { ClearGroup(3); }
};
