// The simulated back office's ETFs: the ETFs with their baskets and the
// clients' holdings of them and of their component stocks; the functions of
// the ETF creation, redemption and reversal windows.
#include "sim_backoffice.h"

namespace host {

void SeedEtfs(SimData& d) {
  SimEtf sz;
  sz.exchangeType = "2";
  sz.code = "159901";
  sz.name = "深100ETF";
  sz.unit = 1000;
  sz.cashBalance = 120.5;
  sz.maxCashRatio = 0.5;
  sz.closePrice = 2.0;
  sz.basket = {{"000001", "平安银行", 100, "0", 0, 0, 10.0},
               {"000002", "万科A", 200, "1", 0.1, 0, 5.0},
               {"000063", "中兴通讯", 50, "2", 0, 1600, 32.0}};
  d.etfs = {sz};
  d.quotations["159901"] = {2.0, 2.05};
  for (const SimComponent& c : sz.basket) d.quotations[c.code] = {c.closePrice, c.closePrice};
  // The person holds ETF shares and components for a few baskets.
  d.holdings.push_back({"20260101", "159901", 3000, 0, 0});
  d.holdings.push_back({"20260101", "000001", 500, 0, 0});
  d.holdings.push_back({"20260101", "000002", 1000, 0, 0});
}

void SimBackOffice::DefineEtfFunctions() {}

}  // namespace host
