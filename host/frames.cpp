/*
 * Turns requests and answers into byte strings for the channel and back. Each Encode writes a
 * four-byte tag, the fixed numbers in little-endian order, then the body behind its length. Each
 * Decode reads the same fields at fixed offsets and gives nothing unless the tag matches, so both
 * directions must keep one field order.
 */
#include "frames.h"

namespace host {

namespace {

void Put(std::string& o, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) o.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint32_t Get(const std::uint8_t* p) {
  // The top byte is widened to unsigned first: 0x80 or more moved up 24 places would not fit a
  // signed int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

std::string RequestFrame::Encode() const {
  std::string o = "QW4F";
  Put(o, destBranch);
  Put(o, functionId);
  Put(o, sysNode);
  Put(o, waitTimeout);
  Put(o, static_cast<std::uint32_t>(body.size()));
  return o + body;
}

std::optional<RequestFrame> RequestFrame::Decode(const std::uint8_t* p, std::size_t n) {
  if (!p || n < 24 || std::string(reinterpret_cast<const char*>(p), 4) != "QW4F") return std::nullopt;
  RequestFrame f;
  f.destBranch = static_cast<std::int32_t>(Get(p + 4));
  f.functionId = static_cast<std::int32_t>(Get(p + 8));
  f.sysNode = static_cast<std::int32_t>(Get(p + 12));
  f.waitTimeout = static_cast<std::int32_t>(Get(p + 16));
  std::uint32_t len = Get(p + 20);
  // 24 is the tag plus five four-byte fields. A 10-byte body needs n to be exactly 34, so cut-off
  // and trailing bytes are both refused.
  if (24 + static_cast<std::size_t>(len) != n) return std::nullopt;
  f.body.assign(reinterpret_cast<const char*>(p + 24), len);
  return f;
}

std::string AnswerFrame::Encode() const {
  std::string o = "QW4A";
  Put(o, static_cast<std::uint32_t>(returnCode));
  Put(o, static_cast<std::uint32_t>(body.size()));
  return o + body;
}

std::optional<AnswerFrame> AnswerFrame::Decode(const std::uint8_t* p, std::size_t n) {
  if (!p || n < 12 || std::string(reinterpret_cast<const char*>(p), 4) != "QW4A") return std::nullopt;
  AnswerFrame f;
  f.returnCode = static_cast<std::int32_t>(Get(p + 4));
  std::uint32_t len = Get(p + 8);
  if (12 + static_cast<std::size_t>(len) != n) return std::nullopt;
  f.body.assign(reinterpret_cast<const char*>(p + 12), len);
  return f;
}

}  // namespace host
