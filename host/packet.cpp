/*
 * Writes a table of typed columns and rows as bytes and reads it back. The bytes hold a tag, the
 * column descriptions, a row count and then the cells row by row. Cells carry no type of their
 * own, so reading depends on the columns having been read first and in the same order. Numbers are
 * little-endian. Packets are also put together in code, by the chained builder or from plain rows,
 * and cells missing from a short row are filled with the column's default.
 */
#include "packet.h"

#include <cstring>

#include "runtime/strings.h"
#include "text/gbk.h"

namespace host {

namespace {

void PutU16(std::string& o, std::uint16_t v) {
  o.push_back(static_cast<char>(v & 0xFF));
  o.push_back(static_cast<char>(v >> 8));
}
void PutU32(std::string& o, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) o.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU64(std::string& o, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) o.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A cursor that checks bounds. Once a read would pass the end, ok turns false and stays so, and
// each later read gives 0 or an empty string without moving. Decode can therefore read several
// fields and test ok afterwards.
struct Reader {
  const std::uint8_t* p;
  std::size_t n;
  std::size_t at = 0;
  bool ok = true;
  bool Need(std::size_t k) {
    if (!ok || at + k > n) ok = false;
    return ok;
  }
  std::uint64_t U(int bytes) {
    if (!Need(bytes)) return 0;
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(p[at + i]) << (8 * i);
    at += bytes;
    return v;
  }
  std::string Bytes(std::size_t k) {
    if (!Need(k)) return {};
    std::string s(reinterpret_cast<const char*>(p + at), k);
    at += k;
    return s;
  }
};

}  // namespace

int Packet::IndexOf(const std::string& name) const {
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i].name == name) return static_cast<int>(i);
  return -1;
}

rt::Variant Packet::Get(int row, const std::string& name) const {
  int c = IndexOf(name);
  // An unknown name or a row outside the packet gives an empty Variant, not an error.
  if (c < 0 || row < 0 || row >= static_cast<int>(rows.size())) return {};
  return rows[row][c];
}

std::string Packet::Str(const std::string& name) const { return Get(0, name).ToStr(); }

std::string Packet::Encode() const {
  std::string o = "QBP1";
  PutU16(o, static_cast<std::uint16_t>(columns.size()));
  for (const Column& c : columns) {
    o.push_back(static_cast<char>(c.type));
    o.push_back(static_cast<char>(c.name.size()));
    o += c.name;
    PutU32(o, static_cast<std::uint32_t>(c.width));
  }
  PutU32(o, static_cast<std::uint32_t>(rows.size()));
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      // Decode expects one cell per column, so a short row is filled up: with 3 columns and 2
      // values, the third cell is the default. Values beyond the last column are not written.
      const rt::Variant v = i < row.size() ? row[i] : DefaultValue(columns[i]);
      switch (columns[i].type) {
        case ColType::Int: {
          std::int64_t x = 0;
          // A value that cannot be read as an integer goes out as 0 and does not stop the whole
          // packet; floats are handled alike.
          try {
            x = v.ToInt64();
          } catch (...) {
          }
          PutU64(o, static_cast<std::uint64_t>(x));
          break;
        }
        case ColType::Float: {
          double d = 0;
          try {
            d = v.ToFloat();
          } catch (...) {
          }
          std::uint64_t bits;
          // The bit pattern is sent as an integer, so the value comes back exactly and shares the
          // integers' byte order.
          std::memcpy(&bits, &d, 8);
          PutU64(o, bits);
          break;
        }
        case ColType::Str:
        case ColType::Raw: {
          std::string s = v.ToStr();
          PutU32(o, static_cast<std::uint32_t>(s.size()));
          o += s;
          break;
        }
      }
    }
  }
  return o;
}

std::optional<Packet> Packet::Decode(const std::uint8_t* bytes, std::size_t length) {
  Reader r{bytes, length};
  if (!bytes || r.Bytes(4) != "QBP1") return std::nullopt;
  Packet p;
  std::size_t ncol = r.U(2);
  for (std::size_t i = 0; i < ncol && r.ok; ++i) {
    Column c;
    char t = static_cast<char>(r.U(1));
    // The type decides how many bytes a cell takes, so after an unknown one the rest could not be
    // read.
    if (t != 'I' && t != 'F' && t != 'S' && t != 'R') return std::nullopt;
    c.type = static_cast<ColType>(t);
    // The inner read runs first: one byte of length, then that many bytes of name.
    c.name = r.Bytes(r.U(1));
    c.width = static_cast<std::int32_t>(r.U(4));
    p.columns.push_back(c);
  }
  std::size_t nrow = r.U(4);
  // With columns, a row takes at least four bytes, so a count above the whole length cannot be
  // true. The test also bounds the loop when there are no columns and rows consume nothing.
  if (!r.ok || nrow > length) return std::nullopt;
  for (std::size_t k = 0; k < nrow && r.ok; ++k) {
    std::vector<rt::Variant> row;
    for (const Column& c : p.columns) {
      switch (c.type) {
        case ColType::Int: row.emplace_back(static_cast<long long>(r.U(8))); break;
        case ColType::Float: {
          std::uint64_t bits = r.U(8);
          double d;
          std::memcpy(&d, &bits, 8);
          row.emplace_back(d);
          break;
        }
        case ColType::Str: row.emplace_back(r.Bytes(r.U(4))); break;
        case ColType::Raw: {
          std::string s = r.Bytes(r.U(4));
          // Raw cells become byte vectors and not strings, which keeps them apart from text once
          // decoded.
          row.emplace_back(std::vector<std::uint8_t>(s.begin(), s.end()));
          break;
        }
      }
    }
    p.rows.push_back(std::move(row));
  }
  // Bytes left over after the last row are refused just like missing ones.
  if (!r.ok || r.at != length) return std::nullopt;
  return p;
}

rt::Variant DefaultValue(const Column& c) {
  switch (c.type) {
    case ColType::Int: return 0;
    case ColType::Float: return 0.0;
    case ColType::Str: return std::string();
    case ColType::Raw: return std::vector<std::uint8_t>();
  }
  return {};
}

// The width means decimals for a Float and the greatest text width for a Str: 1.26 with width 1
// becomes 1.3. Numbers that cannot be converted become zero.
rt::Variant FitValue(const Column& c, const rt::Variant& v) {
  switch (c.type) {
    case ColType::Int:
      try {
        return static_cast<long long>(v.ToInt64());
      } catch (...) {
        return 0;
      }
    case ColType::Float:
      try {
        return rt::RoundHalfUp(v.ToFloat(), c.width);
      } catch (...) {
        return 0.0;
      }
    case ColType::Str: {
      std::string s = v.ToStr();
      // The limit is compared with the GBK width, not with s.size(), and a width of 0 leaves the
      // text whole.
      if (c.width > 0 && gbk::Width(s) > static_cast<std::size_t>(c.width)) s = gbk::Cut(s, c.width);
      return s;
    }
    case ColType::Raw: return v.ToBytes();
  }
  return v;
}

// Each call returns the builder so that calls can be chained. The order of the column calls is the
// order in which Row's values are matched.
AnswerBuilder& AnswerBuilder::Int(const std::string& name) {
  p_.columns.push_back(Column{name, ColType::Int, 0});
  return *this;
}
AnswerBuilder& AnswerBuilder::Float(const std::string& name, int decimals) {
  p_.columns.push_back(Column{name, ColType::Float, decimals});
  return *this;
}
AnswerBuilder& AnswerBuilder::Str(const std::string& name, int width) {
  p_.columns.push_back(Column{name, ColType::Str, width});
  return *this;
}
AnswerBuilder& AnswerBuilder::Row(std::vector<rt::Variant> values) {
  // Values are stored as given, without a check against the columns; Encode converts them and
  // fills what is missing.
  p_.rows.push_back(std::move(values));
  return *this;
}

Packet RowsOf(const std::vector<std::string>& names, const std::vector<std::vector<rt::Variant>>& rows) {
  // Each column takes the kind of its first value: integers, floats, or text.
  Packet p;
  for (std::size_t i = 0; i < names.size(); ++i) {
    Column c{names[i], ColType::Str, 255};
    // Only the first row decides. If it holds 5 and a later row 2.5, the column is Int and Encode
    // converts the 2.5 to an integer. Without rows every column is text.
    if (!rows.empty() && i < rows[0].size()) {
      if (rows[0][i].IsInt()) c = Column{names[i], ColType::Int, 0};
      else if (rows[0][i].IsFloat()) c = Column{names[i], ColType::Float, 4};
    }
    p.columns.push_back(c);
  }
  for (const auto& r : rows) {
    std::vector<rt::Variant> row;
    // Each row ends up exactly as long as names: short ones get defaults and extra values are
    // dropped.
    for (std::size_t i = 0; i < names.size(); ++i) row.push_back(i < r.size() ? r[i] : DefaultValue(p.columns[i]));
    p.rows.push_back(std::move(row));
  }
  return p;
}

}  // namespace host
