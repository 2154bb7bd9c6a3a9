/*
 * Runs the back end inside the send itself: SendPacket decodes the frame, gets the reply at once
 * and stores the encoded answer under a new id, and ReceivePacket later hands it out by that id.
 * Both report failures through one shared error number and text, which a success resets. Once an
 * answer is delivered its id is gone, and asking again gives -1.
 */
#include "channel.h"

#include "frames.h"
#include "system/clock.h"

namespace host {

IBackEnd::~IBackEnd() = default;

std::string EncodeReply(const Reply& r) {
  AnswerFrame f;
  if (r.kind == Reply::Kind::Error) {
    f.returnCode = r.errorNo;
    Packet p;
    p.columns = {Column{"error_no", ColType::Str, 32}, Column{"error_info", ColType::Str, 2000},
                 Column{"error_pathinfo", ColType::Str, 2000}};
    p.rows.push_back({rt::Variant(std::to_string(r.errorNo)), rt::Variant(r.errorInfo), rt::Variant(r.errorPath)});
    f.body = p.Encode();
  } else if (r.kind == Reply::Kind::UnreadableBody) {
    f.returnCode = 0;
    f.body = "no packet";
  } else {
    f.returnCode = 0;
    f.body = r.rows.Encode();
  }
  return f.Encode();
}

std::int32_t Channel::SendPacket(const std::uint8_t* bytes, std::int32_t length, std::int32_t timeoutMs) {
  ++sends_;
  lastAttempts_ = 0;
  auto frame = RequestFrame::Decode(bytes, length > 0 ? static_cast<std::size_t>(length) : 0);
  // A frame that does not decode never reaches the back end and uses up no id. The 0 returned
  // cannot be mistaken for an id, as these start at 1.
  if (!frame) {
    errorNo_ = -101;
    errorText_ = "请求数据包格式错误";
    return 0;
  }
  Request req;
  req.destBranch = frame->destBranch;
  req.functionId = frame->functionId;
  req.sysNode = frame->sysNode;
  req.waitTimeout = frame->waitTimeout;
  req.sendTimeout = timeoutMs;
  req.rawBody = frame->body;
  auto body = Packet::Decode(reinterpret_cast<const std::uint8_t*>(frame->body.data()), frame->body.size());
  // A body that is no packet still goes to the back end, marked unreadable beside its raw bytes.
  req.readable = body.has_value();
  if (body) req.body = std::move(*body);
  Reply reply = backend_->Handle(req);
  if (reply.kind == Reply::Kind::SendFailure) {
    errorNo_ = reply.errorNo;
    errorText_ = reply.errorInfo;
    return 0;
  }
  errorNo_ = 0;
  errorText_.clear();
  std::int32_t id = nextId_++;
  Pending p{reply, {}};
  if (reply.kind == Reply::Kind::Unreadable) p.answer = "QW4A-garbled";
  else if (reply.kind != Reply::Kind::NoAnswer) p.answer = EncodeReply(reply);
  pending_[id] = std::move(p);
  return id;
}

std::int32_t Channel::ReceivePacket(std::int32_t sendId, std::int32_t waitMs, const std::uint8_t*& bytes,
                                    std::int32_t& length) {
  ++receives_;
  ++lastAttempts_;
  bytes = nullptr;
  length = 0;
  auto it = pending_.find(sendId);
  if (it == pending_.end()) {
    errorNo_ = -102;
    errorText_ = "无此发送请求";
    return -1;
  }
  Pending& p = it->second;
  // With lateAttempts at 2, two calls return 1 and the third delivers. A NoAnswer entry is never
  // erased, so it times out on every call.
  if (p.reply.kind == Reply::Kind::NoAnswer || p.reply.lateAttempts > 0) {
    if (p.reply.lateAttempts > 0) --p.reply.lateAttempts;
    sys::Clock().Wait(static_cast<std::uint32_t>(waitMs > 0 ? waitMs : 0));
    errorNo_ = -103;
    errorText_ = "接收应答超时";
    return 1;
  }
  // Moved out before the erase destroys the entry; the caller's pointer holds only until the next
  // delivered answer replaces lastAnswer_.
  lastAnswer_ = std::move(p.answer);
  pending_.erase(it);
  errorNo_ = 0;
  errorText_.clear();
  bytes = reinterpret_cast<const std::uint8_t*>(lastAnswer_.data());
  length = static_cast<std::int32_t>(lastAnswer_.size());
  return 0;
}

}  // namespace host
