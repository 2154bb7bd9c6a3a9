// The simulated back office's off-exchange subscriptions: ETF subscriptions
// paid with component stocks, with their seats and fee rates; the functions of
// the off-exchange subscription, export and fee-rate windows.
#include "sim_backoffice.h"

namespace host {

void SeedUStocks(SimData& d) {
  auto sub = [&d](int no, const std::string& account, const std::string& stockAccount, const std::string& component,
                  int amount, double rate, int time) {
    SimUStock u;
    u.entrustNo = no;
    u.fundAccount = account;
    u.stockAccount = stockAccount;
    u.exchangeType = "2";
    u.stockCode = "159901";
    u.componentCode = component;
    u.amount = amount;
    u.seatNo = "123456";
    u.bankNo = "";
    u.fareRate = rate;
    u.entrustDate = d.initDate;
    u.entrustTime = time;
    u.entrustOperator = "1001";
    return u;
  };
  d.ustocks = {sub(801, "20260101", "0123456789", "000001", 1000, 0.005, 91500),
               sub(802, "20260202", "0198765432", "000002", 20000, 0.003, 100000)};
}

void SimBackOffice::DefineUStockFunctions() {}

}  // namespace host
