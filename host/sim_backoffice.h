#pragma once
// A simulated back office for the host program and the session tests: answers
// the module's functions from a data set that the businesses change. A
// function it does not know answers an empty success.
//
// The data set (`SimData::Sample`) holds an individual and an institutional
// client of branch 8 (fund accounts, stock accounts by exchange type, trade
// passwords, statuses, risk levels, identities; the individual with a second
// fund account and two stock accounts of one exchange type, so that every
// input of a session has a second real choice), listed funds with the
// clients' holdings, the day's order book (orders with entrust numbers and
// statuses), ETFs with their baskets, the off-exchange subscriptions with
// their fee rates, trade centres and branches, configuration items, system
// arguments and quotations.
//
// The functions are defined by business area, each area in a file of its own:
// sim_backoffice.cpp (the clients, accounts, configuration and the fund
// windows), sim_orders.cpp (the order book: list, cancel, status query,
// re-send, returns), sim_etf.cpp (ETFs, baskets, creation, redemption,
// reversal), sim_ustock.cpp (off-exchange subscriptions, export, fee rates).
// docs/sessions.md tells how to add one.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "backend.h"

namespace host {

struct SimClient {
  std::string fundAccount;
  std::string clientId;
  std::string name;
  std::string idKind;
  std::string idNo;
  int branch = 0;
  int sysnode = 0;  // the node the client's account lives on
  int clientGroup = 0;
  std::string status = "0";
  std::string assetProp = "0";
  std::string organFlag = "0";  // "0" a person, "1" an institution
  std::string riskLevel = "3";
  std::string tradePassword;
  double enableBalance = 0;  // money available
  // Stock accounts by exchange type.
  std::vector<std::pair<std::string, std::string>> stockAccounts;
};

struct SimFund {
  std::string exchangeType;
  std::string code;
  std::string name;
  std::string mainCode;  // the main fund of a class code; its own code for a main fund
  std::string stockType = "L";
  std::string fundStatus = "0";
  double appUnit = 0;         // subscription unit (money)
  double redemptionUnit = 0;  // redemption unit (shares)
};

// A client's shares of a fund or a stock.
struct SimHolding {
  std::string fundAccount;
  std::string code;
  double enable = 0;
  double splittable = 0;
  double mergeable = 0;
};

// An order of the day's book.
struct SimOrder {
  int entrustNo = 0;
  int initDate = 0;
  int currTime = 0;
  int branch = 8;
  std::string fundAccount;
  std::string exchangeType;
  std::string stockAccount;
  std::string stockCode;
  int businessFlag = 0;
  double amount = 0;
  double balance = 0;
  std::string status = "0";  // "0" not reported, "2" reported, "V" waiting, "6" cancelled
  int sendCount = 0;
  std::string searchFlag = "0";
  std::string positionStr;
  std::string returnInfo;  // what the last status query or re-send answered
  // An ETF creation or redemption: the component shares it moved (the
  // holdings a reversal gives back), the registrar's confirmation serial
  // number ("" until confirmed) and its clear flag ("1" once reversed).
  std::vector<std::pair<std::string, double>> components;
  std::string taSerialNo;
  std::string clearFlag = "0";
};

// One component stock of an ETF's basket.
struct SimComponent {
  std::string code;
  std::string name;
  int amount = 0;            // per basket
  std::string replaceFlag;   // "0" none, "1" allowed, "2" must
  double replaceRatio = 0;
  double replaceBalance = 0;  // replacement cash per basket
  double closePrice = 0;
};

struct SimEtf {
  std::string exchangeType;
  std::string code;
  std::string name;
  std::string channelType = "0";
  int unit = 0;               // shares per basket
  double cashBalance = 0;     // cash difference per basket
  double maxCashRatio = 0;
  std::string status = "1";
  std::string codeType = "1";
  double closePrice = 0;
  std::vector<SimComponent> basket;
};

// An off-exchange subscription of an ETF paid with a component stock.
struct SimUStock {
  int entrustNo = 0;
  int branch = 8;
  std::string fundAccount;
  std::string stockAccount;
  std::string exchangeType;
  std::string stockCode;  // the ETF
  std::string componentCode;
  int amount = 0;
  std::string status = "2";
  std::string seatNo;
  std::string bankNo;
  double fareRate = 0;
  int entrustDate = 0;
  int entrustTime = 0;
  std::string entrustOperator;
};

struct SimNode {
  int id = 0;
  std::string name;
};

struct SimData {
  std::vector<SimClient> clients;
  std::vector<SimFund> funds;
  std::vector<SimHolding> holdings;
  std::vector<SimOrder> orders;
  std::vector<SimEtf> etfs;
  std::vector<SimUStock> ustocks;
  std::vector<SimNode> tradeCentres;
  std::vector<SimNode> branches;
  std::map<int, std::string> configItems;  // configuration items by number
  std::string companyName;
  int initDate = 0;  // the business day
  // Close and last prices by code.
  std::map<std::string, std::pair<double, double>> quotations;
  int nextEntrustNo = 1001;

  // The host program's data set. Each area seeds its part.
  static SimData Sample();
};

class SimBackOffice : public IBackEnd {
 public:
  SimBackOffice();
  Reply Handle(const Request& request) override;
  // The sample data set again, as at the start.
  void Reset() { data = SimData::Sample(); }

  SimData data;
  int requests = 0;   // requests answered since the back office was made
  bool echo = false;  // print each request as it comes (DescribeRequest: secrets masked)

  // ---- lookups for the functions of every area
  SimClient* FindClient(const std::string& fundAccount);
  SimFund* FindFund(const std::string& exchangeType, const std::string& code);
  SimHolding* FindHolding(const std::string& fundAccount, const std::string& code);
  SimHolding& Holding(const std::string& fundAccount, const std::string& code);  // made when missing
  SimOrder* FindOrder(int entrustNo);
  SimEtf* FindEtf(const std::string& code);
  // The client's (first) stock account of an exchange type ("" when none).
  static std::string StockAccount(const SimClient& client, const std::string& exchangeType);
  // The client holds that stock account of that exchange type.
  static bool HoldsStockAccount(const SimClient& client, const std::string& exchangeType, const std::string& account);
  // Puts an order into the book and gives its entrust number.
  int PlaceOrder(SimOrder order);

 private:
  using Function = std::function<Reply(const Request&)>;
  void Define(std::int32_t functionId, Function fn) { functions_[functionId] = std::move(fn); }

  // The functions of each area (one file each).
  void DefineClientFunctions();
  void DefineFundFunctions();
  void DefineOrderFunctions();
  void DefineEtfFunctions();
  void DefineUStockFunctions();

  std::map<std::int32_t, Function> functions_;
};

// The seeds of the areas that keep their own data (sim_etf.cpp, sim_ustock.cpp).
void SeedEtfs(SimData& data);
void SeedUStocks(SimData& data);

// A column of the request's first row, trimmed.
std::string SimField(const Request& request, const std::string& name);

}  // namespace host
