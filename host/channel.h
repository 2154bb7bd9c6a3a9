#pragma once
// The host's "W4Comm" channel in front of a back end. Waiting for an answer
// that does not come lets the clock pass the wait (a test's clock just moves).
#include <map>
#include <string>

#include "backend.h"
#include "hostapi/services.h"

namespace host {

class Channel : public ICommChannel {
 public:
  explicit Channel(IBackEnd& backend) : backend_(&backend) {}
  void SetBackEnd(IBackEnd& backend) { backend_ = &backend; }
  IBackEnd& BackEnd() const { return *backend_; }

  std::int32_t SendPacket(const std::uint8_t* bytes, std::int32_t length, std::int32_t timeoutMs) override;
  std::int32_t ReceivePacket(std::int32_t sendId, std::int32_t waitMs, const std::uint8_t*& bytes,
                             std::int32_t& length) override;
  std::int32_t LastErrorNo() override { return errorNo_; }
  std::string LastErrorText() override { return errorText_; }

  int Sends() const { return sends_; }
  int ReceiveAttempts() const { return receives_; }
  // Receive attempts made for the last send.
  int LastAttempts() const { return lastAttempts_; }
  // The id the next send that reaches the back end gets, and whether the
  // answer of a send was not yet taken.
  std::int32_t NextSendId() const { return nextId_; }
  bool AnswerPending(std::int32_t sendId) const { return pending_.count(sendId) > 0; }

 private:
  struct Pending {
    Reply reply;
    std::string answer;  // the encoded answer frame
  };
  IBackEnd* backend_;
  std::map<std::int32_t, Pending> pending_;
  std::int32_t nextId_ = 1;
  std::int32_t errorNo_ = 0;
  std::string errorText_;
  std::string lastAnswer_;
  int sends_ = 0;
  int receives_ = 0;
  int lastAttempts_ = 0;
};

// The answer frame of a reply (an error answer carries error_no, error_info
// and error_pathinfo).
std::string EncodeReply(const Reply& reply);

}  // namespace host
