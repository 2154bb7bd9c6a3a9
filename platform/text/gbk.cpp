#include "text/gbk.h"

#include <iconv.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>

namespace gbk {

namespace {

// iconv descriptors are not thread-safe; each use holds its converter's lock.
struct Converter {
  iconv_t cd;
  std::mutex lock;
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
};

Converter& Encoder() {
  static Converter c("GBK", "UTF-8");
  return c;
}
Converter& Decoder() {
  static Converter c("UTF-8", "GBK");
  return c;
}

std::uint32_t CodePoint(std::string_view s, std::size_t i, std::size_t n) {
  unsigned char c = s[i];
  std::uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
  for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return cp;
}

// Length of the UTF-8 sequence at s[i]; 0 when malformed. An overlong form, a
// surrogate or a code point beyond U+10FFFF is malformed too: the converter
// refuses them, so widths must not count them as the character they spell.
std::size_t SeqLen(std::string_view s, std::size_t i) {
  unsigned char c = s[i];
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  if (n > 1) {
    static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    const std::uint32_t cp = CodePoint(s, i, n);
    if (cp < kLeast[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
  }
  return n;
}

// Runs a converter over the whole input; an unconvertible sequence of `skip`
// bytes is replaced by `bad`.
template <typename SkipFn>
std::string Convert(Converter& c, std::string_view in, const char* bad, SkipFn skip) {
  std::string out;
  out.resize(in.size() * 2 + 8);
  std::lock_guard<std::mutex> g(c.lock);
  iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
  char* ip = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  std::size_t used = 0;
  while (inLeft > 0) {
    char* op = out.data() + used;
    std::size_t outLeft = out.size() - used;
    std::size_t r = iconv(c.cd, &ip, &inLeft, &op, &outLeft);
    used = op - out.data();
    if (r != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    // EILSEQ or EINVAL: replace the offending character and go on.
    std::size_t n = skip(std::string_view(ip, inLeft));
    if (out.size() - used < 8) out.resize(out.size() * 2);
    for (const char* b = bad; *b; ++b) out[used++] = *b;
    ip += n;
    inLeft -= n;
    iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(used);
  return out;
}

bool AllAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// GBK width of a code point: 1 or 2 ('?' stands for what GBK lacks). Learned
// once per code point of the basic plane.
int CharWidth(std::uint32_t cp) {
  if (cp < 0x80) return 1;
  if (cp > 0xFFFF) return 1;
  static std::array<std::atomic<std::uint8_t>, 0x10000> widths{};
  std::uint8_t w = widths[cp].load(std::memory_order_relaxed);
  if (w) return w;
  char u[4];
  std::size_t n;
  if (cp < 0x800) {
    u[0] = static_cast<char>(0xC0 | (cp >> 6));
    u[1] = static_cast<char>(0x80 | (cp & 0x3F));
    n = 2;
  } else {
    u[0] = static_cast<char>(0xE0 | (cp >> 12));
    u[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    u[2] = static_cast<char>(0x80 | (cp & 0x3F));
    n = 3;
  }
  w = static_cast<std::uint8_t>(FromUtf8(std::string_view(u, n)).size() == 2 ? 2 : 1);
  widths[cp].store(w, std::memory_order_relaxed);
  return w;
}

}  // namespace

bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = SeqLen(s, i);
    if (!n) return false;
    i += n;
  }
  return true;
}

std::string FromUtf8(std::string_view utf8) {
  if (AllAscii(utf8)) return std::string(utf8);
  return Convert(Encoder(), utf8, "?", [](std::string_view rest) {
    std::size_t n = SeqLen(rest, 0);
    return n ? n : std::size_t{1};
  });
}

std::string ToUtf8(std::string_view g) {
  if (AllAscii(g)) return std::string(g);
  // A lone lead byte at the very end is dropped rather than replaced.
  std::size_t k = 0;
  while (k + 1 < g.size()) k += IsLeadByte(g[k]) ? 2 : 1;
  if (k == g.size() - 1 && IsLeadByte(g[k])) g.remove_suffix(1);
  return Convert(Decoder(), g, "\xEF\xBF\xBD", [](std::string_view rest) {
    return (IsLeadByte(rest[0]) && rest.size() > 1) ? std::size_t{2} : std::size_t{1};
  });
}

std::size_t Width(std::string_view utf8) {
  std::size_t w = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t n = SeqLen(utf8, i);
    if (n <= 1) {
      ++w;
      ++i;
      continue;
    }
    w += CharWidth(CodePoint(utf8, i, n));
    i += n;
  }
  return w;
}

std::string Cut(std::string_view utf8, std::size_t maxBytes) {
  std::size_t w = 0, i = 0;
  while (i < utf8.size()) {
    std::size_t n = SeqLen(utf8, i);
    std::size_t cw = n <= 1 ? 1 : CharWidth(CodePoint(utf8, i, n));
    if (n == 0) n = 1;
    if (w + cw > maxBytes) break;
    w += cw;
    i += n;
  }
  return std::string(utf8.substr(0, i));
}

std::string PadRight(std::string_view utf8, std::size_t width) {
  std::string s = Cut(utf8, width);
  return s + std::string(width - Width(s), ' ');
}

std::string PadLeft(std::string_view utf8, std::size_t width) {
  std::string s = Cut(utf8, width);
  return std::string(width - Width(s), ' ') + s;
}

bool IsLeadByteAt(std::string_view g, std::size_t i) {
  std::size_t k = 0;
  while (k < i) k += (IsLeadByte(g[k]) && k + 1 < g.size()) ? 2 : 1;
  return k == i && i + 1 < g.size() && IsLeadByte(g[i]);
}

std::size_t CutLength(std::string_view g, std::size_t maxBytes) {
  if (maxBytes >= g.size()) return g.size();
  std::size_t k = 0;
  for (;;) {
    std::size_t n = (IsLeadByte(g[k]) && k + 1 < g.size()) ? 2 : 1;
    if (k + n > maxBytes) return k;
    k += n;
  }
}

}  // namespace gbk
