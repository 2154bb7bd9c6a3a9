/*
 * Computes MD5 digests and renders them as hexadecimal text. Input goes through a context in three
 * stages: MD5Init sets the starting state, MD5Update collects bytes and hands whole 64-byte blocks
 * to Transform, and MD5Final pads, adds the length and writes the digest. A context has to pass
 * through MD5Init before its first update and again before reuse, since MD5Final wipes it to
 * zeros. MD5File runs that sequence over a regular file in chunks and reports failure only as the
 * digest of empty input, so a caller cannot tell an unreadable file from an empty one.
 */
#include "services/filemd5.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The auxiliary functions of RFC 1321, F and G in equivalent forms with fewer
// dependent operations: F selects y or z by x, G adds two disjoint masks.
inline std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return z ^ (x & (y ^ z)); }
inline std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & z) + (y & ~z); }
inline std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; }
inline std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (x | ~z); }

inline std::uint32_t RotateLeft(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// The four round steps, one for each auxiliary function.
using Auxiliary = std::uint32_t (*)(std::uint32_t, std::uint32_t, std::uint32_t);
template <Auxiliary Fn>
inline void Step(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s,
                 std::uint32_t ac) {
  a = RotateLeft(a + Fn(b, c, d) + x + ac, s) + b;
}
constexpr auto FF = Step<F>;
constexpr auto GG = Step<G>;
constexpr auto HH = Step<H>;
constexpr auto II = Step<I>;

// Little-endian conversion between bytes and words.
[[maybe_unused]] void Decode(std::uint32_t* out, const std::uint8_t* in, std::size_t bytes) {
  for (std::size_t i = 0, j = 0; j < bytes; ++i, j += 4)
    out[i] = static_cast<std::uint32_t>(in[j]) | static_cast<std::uint32_t>(in[j + 1]) << 8 |
             static_cast<std::uint32_t>(in[j + 2]) << 16 | static_cast<std::uint32_t>(in[j + 3]) << 24;
}

void Encode(std::uint8_t* out, const std::uint32_t* in, std::size_t bytes) {
  // bytes must be a multiple of 4. The low byte goes first: 0x67452301 becomes 01 23 45 67, which
  // is the byte order of the digest.
  for (std::size_t i = 0, j = 0; j < bytes; ++i, j += 4) {
    out[j] = static_cast<std::uint8_t>(in[i]);
    out[j + 1] = static_cast<std::uint8_t>(in[i] >> 8);
    out[j + 2] = static_cast<std::uint8_t>(in[i] >> 16);
    out[j + 3] = static_cast<std::uint8_t>(in[i] >> 24);
  }
}

// Digests whole 64-byte blocks, the state kept in registers from one block to
// the next.
void Transform(std::uint32_t state[4], const std::uint8_t* blocks, std::size_t count) {
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  // count may be 0, as it is when MD5Update has completed the buffered block and has less than 64
  // bytes left; the state is then written back unchanged.
  for (; count > 0; --count, blocks += 64) {
    const std::uint32_t a0 = a, b0 = b, c0 = c, d0 = d;
    std::uint32_t x[16];
    // The copy also serves blocks at an unaligned address, which can happen when MD5Update passes
    // the caller's bytes directly.
    if constexpr (std::endian::native == std::endian::little) std::memcpy(x, blocks, 64);
    else Decode(x, blocks, 64);

    // Each round uses all sixteen words once, and the roles of a, b, c and d shift by one place
    // from step to step. The order of these lines is part of the algorithm, as each step reads
    // what the one before wrote.
    FF(a, b, c, d, x[0], 7, 0xd76aa478);
    FF(d, a, b, c, x[1], 12, 0xe8c7b756);
    FF(c, d, a, b, x[2], 17, 0x242070db);
    FF(b, c, d, a, x[3], 22, 0xc1bdceee);
    FF(a, b, c, d, x[4], 7, 0xf57c0faf);
    FF(d, a, b, c, x[5], 12, 0x4787c62a);
    FF(c, d, a, b, x[6], 17, 0xa8304613);
    FF(b, c, d, a, x[7], 22, 0xfd469501);
    FF(a, b, c, d, x[8], 7, 0x698098d8);
    FF(d, a, b, c, x[9], 12, 0x8b44f7af);
    FF(c, d, a, b, x[10], 17, 0xffff5bb1);
    FF(b, c, d, a, x[11], 22, 0x895cd7be);
    FF(a, b, c, d, x[12], 7, 0x6b901122);
    FF(d, a, b, c, x[13], 12, 0xfd987193);
    FF(c, d, a, b, x[14], 17, 0xa679438e);
    FF(b, c, d, a, x[15], 22, 0x49b40821);

    // Round two takes the words in steps of five from x[1], modulo 16: 1, 6, 11, 0, 5 and so on.
    // Rounds three and four go in steps of three from x[5] and of seven from x[0].
    GG(a, b, c, d, x[1], 5, 0xf61e2562);
    GG(d, a, b, c, x[6], 9, 0xc040b340);
    GG(c, d, a, b, x[11], 14, 0x265e5a51);
    GG(b, c, d, a, x[0], 20, 0xe9b6c7aa);
    GG(a, b, c, d, x[5], 5, 0xd62f105d);
    GG(d, a, b, c, x[10], 9, 0x02441453);
    GG(c, d, a, b, x[15], 14, 0xd8a1e681);
    GG(b, c, d, a, x[4], 20, 0xe7d3fbc8);
    GG(a, b, c, d, x[9], 5, 0x21e1cde6);
    GG(d, a, b, c, x[14], 9, 0xc33707d6);
    GG(c, d, a, b, x[3], 14, 0xf4d50d87);
    GG(b, c, d, a, x[8], 20, 0x455a14ed);
    GG(a, b, c, d, x[13], 5, 0xa9e3e905);
    GG(d, a, b, c, x[2], 9, 0xfcefa3f8);
    GG(c, d, a, b, x[7], 14, 0x676f02d9);
    GG(b, c, d, a, x[12], 20, 0x8d2a4c8a);

    HH(a, b, c, d, x[5], 4, 0xfffa3942);
    HH(d, a, b, c, x[8], 11, 0x8771f681);
    HH(c, d, a, b, x[11], 16, 0x6d9d6122);
    HH(b, c, d, a, x[14], 23, 0xfde5380c);
    HH(a, b, c, d, x[1], 4, 0xa4beea44);
    HH(d, a, b, c, x[4], 11, 0x4bdecfa9);
    HH(c, d, a, b, x[7], 16, 0xf6bb4b60);
    HH(b, c, d, a, x[10], 23, 0xbebfbc70);
    HH(a, b, c, d, x[13], 4, 0x289b7ec6);
    HH(d, a, b, c, x[0], 11, 0xeaa127fa);
    HH(c, d, a, b, x[3], 16, 0xd4ef3085);
    HH(b, c, d, a, x[6], 23, 0x04881d05);
    HH(a, b, c, d, x[9], 4, 0xd9d4d039);
    HH(d, a, b, c, x[12], 11, 0xe6db99e5);
    HH(c, d, a, b, x[15], 16, 0x1fa27cf8);
    HH(b, c, d, a, x[2], 23, 0xc4ac5665);

    II(a, b, c, d, x[0], 6, 0xf4292244);
    II(d, a, b, c, x[7], 10, 0x432aff97);
    II(c, d, a, b, x[14], 15, 0xab9423a7);
    II(b, c, d, a, x[5], 21, 0xfc93a039);
    II(a, b, c, d, x[12], 6, 0x655b59c3);
    II(d, a, b, c, x[3], 10, 0x8f0ccc92);
    II(c, d, a, b, x[10], 15, 0xffeff47d);
    II(b, c, d, a, x[1], 21, 0x85845dd1);
    II(a, b, c, d, x[8], 6, 0x6fa87e4f);
    II(d, a, b, c, x[15], 10, 0xfe2ce6e0);
    II(c, d, a, b, x[6], 15, 0xa3014314);
    II(b, c, d, a, x[13], 21, 0x4e0811a1);
    II(a, b, c, d, x[4], 6, 0xf7537e82);
    II(d, a, b, c, x[11], 10, 0xbd3af235);
    II(c, d, a, b, x[2], 15, 0x2ad7d2bb);
    II(b, c, d, a, x[9], 21, 0xeb86d391);

    a += a0;
    b += b0;
    c += c0;
    d += d0;
  }
  state[0] = a;
  state[1] = b;
  state[2] = c;
  state[3] = d;
}

}  // namespace

void MD5Init(MD5Context& context) {
  context.count[0] = context.count[1] = 0;
  context.state[0] = 0x67452301;
  context.state[1] = 0xefcdab89;
  context.state[2] = 0x98badcfe;
  context.state[3] = 0x10325476;
  std::memset(context.buffer, 0, sizeof context.buffer);
}

void MD5Update(MD5Context& context, const void* input, std::size_t length) {
  const auto* in = static_cast<const std::uint8_t*>(input);
  // Bytes waiting in the buffer, taken from the bit count before this call's length is added: 80
  // bits give index 10.
  std::size_t index = (context.count[0] >> 3) & 0x3F;
  // The bit count, carried into the high word.
  const std::uint64_t bits = (static_cast<std::uint64_t>(context.count[1]) << 32 | context.count[0]) +
                             (static_cast<std::uint64_t>(length) << 3);
  context.count[0] = static_cast<std::uint32_t>(bits);
  context.count[1] = static_cast<std::uint32_t>(bits >> 32);

  const std::size_t partLen = 64 - index;
  std::size_t i = 0;
  // With 10 bytes buffered and 200 arriving, partLen is 54, blocks is 146 / 64 = 2 and i is 54 +
  // 128 = 182, so the last 18 bytes go to the start of the buffer. The full blocks are digested
  // from the caller's memory without a copy.
  if (length >= partLen) {
    std::memcpy(context.buffer + index, in, partLen);
    Transform(context.state, context.buffer, 1);
    const std::size_t blocks = (length - partLen) / 64;
    Transform(context.state, in + partLen, blocks);
    i = partLen + 64 * blocks;
    index = 0;
  }
  // A length of 0 reaches neither copy, so input may then be null.
  if (length > i) std::memcpy(context.buffer + index, in + i, length - i);
}

void MD5Final(MD5Context& context, MD5Digest& digest) {
  static const std::uint8_t padding[64] = {0x80};
  std::uint8_t bits[8];
  // Taken now, since the MD5Update calls below raise the count by the padding as well.
  Encode(bits, context.count, 8);
  // Pad out to 56 bytes modulo 64, then append the length before padding.
  const std::size_t index = (context.count[0] >> 3) & 0x3F;
  // 3 bytes of input give index 3 and padLen 53, filling one block to 56 before the 8 length
  // bytes. 60 bytes give 120 - 60 = 60, since the length no longer fits and a second block is
  // needed. padLen is thus 1 to 64, and the 0x80 byte is always written.
  const std::size_t padLen = index < 56 ? 56 - index : 120 - index;
  MD5Update(context, padding, padLen);
  MD5Update(context, bits, 8);
  Encode(digest.data(), context.state, 16);
  std::memset(&context, 0, sizeof context);
}

void MD5File(const std::string& fileName, MD5Digest& digest) {
  MD5Context context;
  MD5Init(context);
  // Only regular files: a pipe or device could block on opening or reading, or
  // never end. Their type is looked at before opening, and the opening itself
  // does not wait, for a pipe put in the file's place meanwhile.
  struct stat st;
  int fd = ::stat(fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode)
               ? ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)
               : -1;
  if (fd >= 0) {
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
      // Read in large page-aligned chunks rather than mapped: a file that
      // another program cuts short while it is read must not bring the
      // process down.
      constexpr std::size_t kChunk = std::size_t{1} << 20;
      // aligned_alloc wants a size that is a multiple of the alignment, which 1 MiB is of 4096. If
      // it gives null, the loop does not run and the digest is that of empty input.
      std::unique_ptr<std::uint8_t, decltype(&std::free)> chunk(
          static_cast<std::uint8_t*>(std::aligned_alloc(4096, kChunk)), &std::free);
      for (; chunk;) {
        ssize_t n = ::read(fd, chunk.get(), kChunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
          // What was read so far is no digest of the file.
          MD5Init(context);
          break;
        }
        if (n == 0) break;
        MD5Update(context, chunk.get(), static_cast<std::size_t>(n));
      }
    }
    ::close(fd);
  }
  MD5Final(context, digest);
}

std::string MD5DigestToHex(const MD5Digest& digest) {
  static const char hex[] = "0123456789abcdef";
  std::string s;
  s.reserve(32);
  for (std::uint8_t b : digest) {
    // The byte 0xA7 gives 'a' from b >> 4 and '7' from the low four bits.
    s.push_back(hex[b >> 4]);
    s.push_back(hex[b & 0x0F]);
  }
  return s;
}
