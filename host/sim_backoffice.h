#pragma once
// A simulated back office for the host program: answers the module's functions
// from a small data set. A function it does not know answers an empty success.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "backend.h"

namespace host {

class SimBackOffice : public IBackEnd {
 public:
  SimBackOffice();
  Reply Handle(const Request& request) override;
  // Every request, as DescribeRequest prints it (secrets masked).
  std::vector<std::string> trace;
  bool echo = false;  // print each request as it comes

 private:
  std::map<std::int32_t, std::function<Reply(const Request&)>> functions_;
};

}  // namespace host
