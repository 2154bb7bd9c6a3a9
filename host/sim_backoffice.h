#pragma once
// A simulated back office for the host program: answers the module's functions
// from a small data set. A function it does not know answers an empty success.
//
// The data set holds what a fund split asks for: clients with their fund
// account, stock accounts and trade password, and listed funds with each
// client's holding and splittable and mergeable amounts. A split takes the
// amount off the splittable amount and answers a new entrust number.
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
  std::string tradePassword;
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
};

// A client's shares of a fund.
struct SimHolding {
  std::string fundAccount;
  std::string code;
  double enable = 0;
  double splittable = 0;
  double mergeable = 0;
};

class SimBackOffice : public IBackEnd {
 public:
  SimBackOffice();
  Reply Handle(const Request& request) override;
  // Every request, as DescribeRequest prints it (secrets masked).
  std::vector<std::string> trace;
  bool echo = false;  // print each request as it comes

  std::vector<SimClient> clients;
  std::vector<SimFund> funds;
  std::vector<SimHolding> holdings;

 private:
  const SimClient* FindClient(const std::string& fundAccount) const;
  const SimFund* FindFund(const std::string& exchangeType, const std::string& code) const;
  SimHolding* FindHolding(const std::string& fundAccount, const std::string& code);

  std::map<std::int32_t, std::function<Reply(const Request&)>> functions_;
  int nextEntrustNo_ = 1001;
};

}  // namespace host
