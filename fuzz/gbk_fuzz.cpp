// GBK text: the bytes taken both as GBK and as UTF-8, converted both ways,
// measured and cut. Every width and cut must hold what gbk.h promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/gbk.h"

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

void CheckUtf8(const std::string& u, std::size_t n) {
  const std::size_t width = gbk::Width(u);
  const std::string cut = gbk::Cut(u, n);
  Require(u.compare(0, cut.size(), cut) == 0);
  Require(gbk::Width(cut) <= n);
  Require(cut.size() == u.size() || gbk::Width(cut) + 2 > n);
  Require(gbk::Width(gbk::PadRight(u, n)) == n);
  Require(gbk::Width(gbk::PadLeft(u, n)) == n);
  if (gbk::IsValidUtf8(u)) {
    // The width of a text is the length of its GBK bytes.
    const std::string g = gbk::FromUtf8(u);
    Require(g.size() == width);
    Require(gbk::FromUtf8(cut).size() == gbk::Width(cut));
    Require(gbk::FromUtf8(gbk::PadRight(u, n)).size() == n);
  }
}

void CheckGbk(const std::string& g, std::size_t n) {
  const std::size_t len = gbk::CutLength(g, n);
  Require(len <= g.size());
  Require(len <= n || len == g.size());
  if (len < g.size()) {
    // A cut never splits a character: the byte after it starts one.
    Require(len == 0 || !gbk::IsLeadByteAt(g, len - 1));
  }
  const std::string u = gbk::ToUtf8(g);
  Require(gbk::IsValidUtf8(u));
  CheckUtf8(u, n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t n = data[0];
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  CheckGbk(bytes, n);
  CheckUtf8(bytes, n);
  for (std::size_t i = 0; i < bytes.size(); ++i) gbk::IsLeadByteAt(bytes, i);
  return 0;
}
