#pragma once
// MD5 digests (RFC 1321) of whole files, and their text form.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The MD5 context: four state words, the count of input bits as two words (low
// word first) and the input not yet digested.
struct MD5Context {
  std::uint32_t state[4];
  std::uint32_t count[2];
  std::uint8_t buffer[64];
};

// 16 bytes in the byte order of RFC 1321.
using MD5Digest = std::array<std::uint8_t, 16>;

void MD5Init(MD5Context& context);
void MD5Update(MD5Context& context, const void* input, std::size_t length);
// Pads, appends the bit count, writes the digest and wipes the context.
void MD5Final(MD5Context& context, MD5Digest& digest);

// The digest of the file's whole content. A file that cannot be opened or read
// (missing, locked, empty) or is no regular file (a pipe, a device, a folder)
// gives the digest of empty input at once; no error is raised.
void MD5File(const std::string& fileName, MD5Digest& digest);

// 32 lower-case hexadecimal digits, two per byte in digest order, high nibble first.
std::string MD5DigestToHex(const MD5Digest& digest);
