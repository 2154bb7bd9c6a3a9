#pragma once
// A back end for tests: replies queued per function id, every request recorded
// with its columns' names, types, widths, order and values.
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "backend.h"

namespace host {

class ScriptedBackEnd : public IBackEnd {
 public:
  Reply Handle(const Request& request) override;

  // Queues a reply for the next request of that function id.
  ScriptedBackEnd& On(std::int32_t functionId, Reply reply);
  // The reply for every request of that function id once its queue is empty.
  ScriptedBackEnd& Always(std::int32_t functionId, Reply reply);
  // Computes the reply from the request, for requests nobody queued.
  ScriptedBackEnd& Compute(std::int32_t functionId, std::function<Reply(const Request&)> fn);
  // The reply of any function without script (an empty answer unless set).
  ScriptedBackEnd& Otherwise(Reply reply);
  void Clear();

  const std::vector<Request>& Requests() const { return requests_; }
  // The requests of one function id, in order.
  std::vector<Request> RequestsOf(std::int32_t functionId) const;
  // The last request of a function id; raises std::out_of_range when none came.
  const Request& Last(std::int32_t functionId) const;
  int Count(std::int32_t functionId) const;
  // The function ids in the order they came.
  std::vector<std::int32_t> FunctionIds() const;

 private:
  std::map<std::int32_t, std::deque<Reply>> queued_;
  std::map<std::int32_t, Reply> always_;
  std::map<std::int32_t, std::function<Reply(const Request&)>> computed_;
  Reply otherwise_ = Reply::Empty();
  std::vector<Request> requests_;
};

}  // namespace host
