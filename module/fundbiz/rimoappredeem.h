#pragma once
// 基金盘后申赎: subscribes to an exchange-listed fund with money, or redeems its
// shares, after the close. The window's menu decides the business for its
// whole life: menu 300703 subscribes (250209, amount as entrust_balance,
// voucher 222), any other menu redeems (250210, entrust_amount, voucher 224).
#include "fundbiz/fundform.h"

class TfrmRimoappredeem : public TFundBizForm {
 public:
  using TFundBizForm::TFundBizForm;
  const char* ClassName() const override { return "TfrmRimoappredeem"; }
  void DeclareLayout(THandlerTable& table) override;

  static constexpr int kSubscriptionMenu = 300703;

  void InitBizForm() override;
  // The subscription's amount label, without unit, on a wider edit.
  void SetupCaptions();
  // The amount must be a whole multiple of the fund's unit.
  void hedAmountValidate(TComponent* Sender, bool& Accept);
  // The available amount of the fund share (250062).
  bool QueryAmounts() override;
  // Fills the store, sends the order and prints its voucher; true on success.
  bool SendAppRedeem();

  bool Subscription() const;
  double SubscriptionUnit() const { return appUnit_; }
  double RedemptionUnit() const { return redemptionUnit_; }

  TLabel* lbEnableBalance = nullptr;

 protected:
  int BusinessFunction() const override;
  int VoucherNo() const override;
  TAccountFlowOptions FlowOptions() const override;
  std::vector<TLabel*> FundLabels() const override;
  // The fund, its holding, the client's money, the fund's status and kind.
  void ValidateCode(bool& Accept) override;
  bool SendBusiness() override { return SendAppRedeem(); }
  // The voucher went with the order: only the success message.
  void AfterSuccess() override;

 private:
  // The fund's status (112303) and the units; false when the status refuses
  // the business. `checked` tells whether a status was answered and checked.
  bool CheckFundStatus(bool& checked);
  // The code's kind (112028); false when it is no transfer code of the
  // managed shares.
  bool CheckStockType();

  double appUnit_ = 0;
  double redemptionUnit_ = 0;
};
