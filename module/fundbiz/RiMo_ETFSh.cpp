#include "fundbiz/RiMo_ETFSh.h"

#include <cmath>

#include "forms/stdctrls.h"
#include "services/entrust.h"

void TfrmRiMo_ETFSh::FirstClear() {
  lblStockCode->SetCaption("赎回代码");
  lblSumReplB->SetCaption("可用数量");
  for (TLabel* label : {lblSumReplB, lbSumReplB}) label->Top += 4;
  lbSumReplB->Font.Color = clRed;
  lblSumCashBala->SetCaption("可赎回篮数");
  for (TLabel* label : {lblSumCashBala, lbSumCashBala}) label->Top += 8;
  lbSumCashBala->Font.Color = clRed;
}

bool TfrmRiMo_ETFSh::CheckCodeForMenu(bool& accept) {
  const TEntrust& e = *Entrust;
  const bool shanghai = e.StockType == 'N' && e.ExchangeType == '1';
  const bool shenzhen = e.StockType == 'T' && e.ExchangeType == '2';
  const bool taken = (shanghai || shenzhen) && e.EntrustProp == "N";
  if (MenuId == kEtfCreationMenu && !taken) {
    accept = false;
    MsgBox("该类股票不允许在该菜单中委托！", "警告", 48);
  } else if (MenuId == kEtfRedemptionMenu) {
    if (!taken) {
      accept = false;
      MsgBox("该菜单只允许做基金赎回委托！", "警告", 48);
      return false;
    }
    if (e.EtfcodeType == '2' && e.ExchangeType == '1') {
      accept = false;
      MsgBox("该菜单不允许做上海跨境ETF委托！", "警告", 48);
      return false;
    }
  }
  return true;
}

std::int64_t TfrmRiMo_ETFSh::RedeemableAmount() const { return Entrust->EnableAmount2; }

double TfrmRiMo_ETFSh::CashBase(std::int64_t baskets) const {
  return static_cast<double>(baskets) * Entrust->EntrustPrice * Entrust->ExchangeUnit;
}

double TfrmRiMo_ETFSh::CashRatio(double allowedCash, double base) const {
  // Truncated to five decimals. The product is first rounded to a millionth
  // of a step, so that a ratio whose binary form lies just below its decimal
  // value (0.50001 times 100000 gives 50000.99999999999) is not cut one step
  // down.
  const double steps = std::round(allowedCash / base * 100000 * 1000000) / 1000000;
  return std::trunc(steps) / 100000;
}
