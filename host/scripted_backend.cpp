#include "scripted_backend.h"

#include <stdexcept>

namespace host {

Reply ScriptedBackEnd::Handle(const Request& request) {
  requests_.push_back(request);
  auto q = queued_.find(request.functionId);
  if (q != queued_.end() && !q->second.empty()) {
    Reply r = q->second.front();
    q->second.pop_front();
    return r;
  }
  auto a = always_.find(request.functionId);
  if (a != always_.end()) return a->second;
  auto c = computed_.find(request.functionId);
  if (c != computed_.end()) return c->second(request);
  return otherwise_;
}

ScriptedBackEnd& ScriptedBackEnd::On(std::int32_t id, Reply reply) {
  queued_[id].push_back(std::move(reply));
  return *this;
}

ScriptedBackEnd& ScriptedBackEnd::Always(std::int32_t id, Reply reply) {
  always_[id] = std::move(reply);
  return *this;
}

ScriptedBackEnd& ScriptedBackEnd::Compute(std::int32_t id, std::function<Reply(const Request&)> fn) {
  computed_[id] = std::move(fn);
  return *this;
}

ScriptedBackEnd& ScriptedBackEnd::Otherwise(Reply reply) {
  otherwise_ = std::move(reply);
  return *this;
}

void ScriptedBackEnd::Clear() {
  queued_.clear();
  always_.clear();
  computed_.clear();
  otherwise_ = Reply::Empty();
  requests_.clear();
}

std::vector<Request> ScriptedBackEnd::RequestsOf(std::int32_t id) const {
  std::vector<Request> out;
  for (const auto& r : requests_)
    if (r.functionId == id) out.push_back(r);
  return out;
}

const Request& ScriptedBackEnd::Last(std::int32_t id) const {
  for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
    if (it->functionId == id) return *it;
  throw std::out_of_range("no request of function " + std::to_string(id));
}

int ScriptedBackEnd::Count(std::int32_t id) const {
  int n = 0;
  for (const auto& r : requests_) n += r.functionId == id;
  return n;
}

std::vector<std::int32_t> ScriptedBackEnd::FunctionIds() const {
  std::vector<std::int32_t> out;
  for (const auto& r : requests_) out.push_back(r.functionId);
  return out;
}

}  // namespace host
