#pragma once
// What stands behind the channel: a back end takes each request and says how
// the channel is to answer it.
#include <cstdint>
#include <string>

#include "packet.h"

namespace host {

// A request as the back end sees it.
struct Request {
  std::int32_t destBranch = 0;
  std::int32_t functionId = 0;
  std::int32_t sysNode = 0;
  std::int32_t waitTimeout = 0;
  std::int32_t sendTimeout = 0;  // what SendPacket was given
  bool readable = true;          // the body is a packet of ours
  Packet body;
  std::string rawBody;
  // A column's value (row 0), as text; "" when missing.
  std::string Str(const std::string& name) const { return body.Str(name); }
  bool Has(const std::string& name) const { return body.IndexOf(name) >= 0; }
};

// How the channel answers a request.
struct Reply {
  enum class Kind { Answer, Error, NoAnswer, SendFailure, Unreadable, UnreadableBody };
  Kind kind = Kind::Answer;
  Packet rows;                 // Answer: the answer packet
  std::int32_t errorNo = 0;    // Error: the back end's error; SendFailure: the channel's
  std::string errorInfo;       // Error: error_info; SendFailure: the channel's error text
  std::string errorPath;       // Error: error_pathinfo
  int lateAttempts = 0;        // Answer/Error: receive attempts that find nothing first

  static Reply Rows(Packet p) {
    Reply r;
    r.rows = std::move(p);
    return r;
  }
  static Reply Empty() { return Rows(Packet{}); }
  static Reply Fail(std::int32_t no, std::string info, std::string path = "") {
    Reply r;
    r.kind = Kind::Error;
    r.errorNo = no;
    r.errorInfo = std::move(info);
    r.errorPath = std::move(path);
    return r;
  }
  static Reply Silent() {
    Reply r;
    r.kind = Kind::NoAnswer;
    return r;
  }
  static Reply SendFails(std::int32_t no, std::string text) {
    Reply r;
    r.kind = Kind::SendFailure;
    r.errorNo = no;
    r.errorInfo = std::move(text);
    return r;
  }
  static Reply Garbled() {
    Reply r;
    r.kind = Kind::Unreadable;
    return r;
  }
  // A readable frame with return code 0 whose body is no packet.
  static Reply GarbledBody() {
    Reply r;
    r.kind = Kind::UnreadableBody;
    return r;
  }
};

class IBackEnd {
 public:
  virtual ~IBackEnd();
  virtual Reply Handle(const Request& request) = 0;
};

}  // namespace host
