/*
 * Alters another back end's answers as directed by bytes from a source it shares with its creator.
 * The inner back end handles each request first, even when its reply is then replaced by a
 * failure. An answer that survives has its rows changed before its columns, so column edits reach
 * repeated rows too.
 */
#include "answers.h"

#include <utility>
#include <vector>

namespace fz {

namespace {

using host::ColType;
using host::Packet;
using host::Reply;

constexpr std::size_t kManyRows = 200;

rt::Variant LongValue(const host::Column& c, std::uint8_t b) {
  switch (c.type) {
    case ColType::Int: return rt::Variant(static_cast<std::int64_t>(b & 1 ? INT64_MAX : INT64_MIN));
    case ColType::Float: return rt::Variant(b & 1 ? 1e300 : -1e300);
    default: return rt::Variant(std::string(2000 + b, b & 1 ? '9' : '\xE4'));
  }
}

rt::Variant EmptyValue(const host::Column& c) {
  switch (c.type) {
    case ColType::Int: return rt::Variant(static_cast<std::int64_t>(0));
    case ColType::Float: return rt::Variant(0.0);
    default: return rt::Variant(std::string());
  }
}

// A column's values in another type, as a reader of that type would get them.
rt::Variant Retyped(const rt::Variant& v, ColType to) {
  switch (to) {
    case ColType::Int: return rt::Variant(static_cast<std::int64_t>(v.ToStr().size()));
    case ColType::Float: return rt::Variant(static_cast<double>(v.ToStr().size()) / 3);
    default: return rt::Variant(v.ToStr());
  }
}

// Spends one byte per column until columns or bytes run out; the remaining columns stay as they
// are. A row may be shorter than the column list, hence the size checks.
void ChangeColumns(Packet& p, ByteSource& bytes) {
  for (std::size_t c = 0; c < p.columns.size() && !bytes.Empty();) {
    const std::uint8_t b = bytes.Next();
    switch (b % 8) {
      case 0:  // leave the column out
        p.columns.erase(p.columns.begin() + static_cast<std::ptrdiff_t>(c));
        for (auto& row : p.rows)
          if (c < row.size()) row.erase(row.begin() + static_cast<std::ptrdiff_t>(c));
        // The next column has moved into position c, so advancing would skip it.
        continue;
      case 1: {  // another type
        static const ColType kTypes[] = {ColType::Int, ColType::Float, ColType::Str};
        // Here b % 8 is 1, so the higher bits choose: 1 gives Int, 9 Float, 17 Str.
        const ColType to = kTypes[(b >> 3) % 3];
        for (auto& row : p.rows)
          if (c < row.size()) row[c] = Retyped(row[c], to);
        p.columns[c].type = to;
        p.columns[c].width = to == ColType::Str ? 255 : 2;
        break;
      }
      case 2:
        for (auto& row : p.rows)
          if (c < row.size()) row[c] = EmptyValue(p.columns[c]);
        break;
      case 3:
        if (p.columns[c].type == ColType::Str) p.columns[c].width = 4000;
        for (auto& row : p.rows)
          if (c < row.size()) row[c] = LongValue(p.columns[c], b);
        break;
      default:  // as it is
        break;
    }
    ++c;
  }
}

void ChangeRows(Packet& p, std::uint8_t b) {
  switch (b % 6) {
    case 0:
      p.rows.clear();
      break;
    case 1:
      if (!p.rows.empty()) {
        // A copy, because assign must not be given a reference into the container it overwrites.
        const auto first = p.rows.front();
        p.rows.assign(kManyRows, first);
      }
      break;
    case 2:
      // The check keeps resize from adding a blank row to an empty answer.
      if (p.rows.size() > 1) p.rows.resize(1);
      break;
    default:
      break;
  }
}

}  // namespace

host::Reply FuzzedBackEnd::Handle(const host::Request& request) {
  Reply r = inner_.Handle(request);
  if (bytes_.Empty() || r.kind != Reply::Kind::Answer) return r;
  const std::uint8_t b = bytes_.Next();
  switch (b % 16) {
    // The high four bits set the code, from -1 to -16: 0x30 gives -4.
    case 0: return Reply::Fail(-(b >> 4) - 1, "后台返回错误", "fuzz");
    case 1: return Reply::Silent();
    case 2: return Reply::Garbled();
    case 3: return Reply::SendFails(-1, "发送失败");
    default: break;
  }
  // Next gives 0 once the bytes run out, so an answer that took the last byte above loses its rows
  // but keeps its columns.
  ChangeRows(r.rows, bytes_.Next());
  ChangeColumns(r.rows, bytes_);
  return r;
}

}  // namespace fz
