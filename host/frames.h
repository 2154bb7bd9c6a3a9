#pragma once
// The channel's frame formats.
//
// Request frame: "QW4F" i32 destination branch, i32 function id, i32 system node,
//                i32 wait time-out (ms), u32 body length, body.
// Answer frame:  "QW4A" i32 return code, u32 body length, body.
#include <cstdint>
#include <optional>
#include <string>

namespace host {

struct RequestFrame {
  std::int32_t destBranch = 0;
  std::int32_t functionId = 0;
  std::int32_t sysNode = 0;
  std::int32_t waitTimeout = 0;
  std::string body;
  std::string Encode() const;
  static std::optional<RequestFrame> Decode(const std::uint8_t* bytes, std::size_t length);
};

struct AnswerFrame {
  std::int32_t returnCode = 0;
  std::string body;
  std::string Encode() const;
  static std::optional<AnswerFrame> Decode(const std::uint8_t* bytes, std::size_t length);
};

}  // namespace host
