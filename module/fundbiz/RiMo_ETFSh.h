#pragma once
// 盘后ETF赎回: after-hours ETF redemption, the twin of the creation window
// (RiMo_ETFSg): the same layout, basket, state, operations, menus (300712,
// 300713) and voucher. The client hands in ETF shares for a number of baskets
// and receives the component stocks and cash. What differs is here: the
// totals relabelled for a redemption, the basket's last column, the
// cross-branch function 250216, the maximum cash ratio in five decimals, the
// securities each menu takes (Shanghai ETFs too, no Shanghai cross-border ETF
// under 300713), the shares of the redemption totals and the cash checks'
// base and ratio.
#include "fundbiz/RiMo_ETFSg.h"

class TfrmRiMo_ETFSh : public TfrmRiMo_ETFSg {
 public:
  using TfrmRiMo_ETFSg::TfrmRiMo_ETFSg;
  const char* ClassName() const override { return "TfrmRiMo_ETFSh"; }

 protected:
  void FirstClear() override;
  const char* LastBasketColumn() const override { return "最新价"; }
  int CrossBranchFunction() const override { return 250216; }
  const char* MaxCashRatioFormat() const override { return "0.00000"; }
  bool CheckCodeForMenu(bool& accept) override;
  std::int64_t RedeemableAmount() const override;
  double CashBase(std::int64_t baskets) const override;
  double CashRatio(double allowedCash, double base) const override;
};
