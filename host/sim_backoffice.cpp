#include "sim_backoffice.h"

#include <cstdio>

#include "host.h"

namespace host {

SimBackOffice::SimBackOffice() = default;

Reply SimBackOffice::Handle(const Request& request) {
  std::string line = DescribeRequest(request);
  trace.push_back(line);
  if (echo) std::fputs(line.c_str(), stdout);
  auto it = functions_.find(request.functionId);
  if (it != functions_.end()) return it->second(request);
  return Reply::Empty();
}

}  // namespace host
