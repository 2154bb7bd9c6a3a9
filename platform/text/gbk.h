#pragma once
// GBK (code page 936) at the boundaries where files and devices speak it.
// In memory every text is UTF-8; widths, lengths and cuts of the module's 8-bit
// strings count GBK bytes (a Chinese character is two) and never split one.
#include <cstddef>
#include <string>
#include <string_view>

namespace gbk {

// UTF-8 to GBK bytes. A character GBK cannot hold becomes '?'.
std::string FromUtf8(std::string_view utf8);
// GBK bytes to UTF-8. A byte sequence that is not GBK becomes U+FFFD; a lone lead
// byte at the end is dropped.
std::string ToUtf8(std::string_view gbkBytes);
// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view s);

// Width of a UTF-8 text in GBK bytes.
std::size_t Width(std::string_view utf8);
// The longest prefix of a UTF-8 text whose GBK width is at most maxBytes.
std::string Cut(std::string_view utf8, std::size_t maxBytes);
// Pads with blanks (right or left) to exactly `width` GBK bytes, cutting first
// when longer. A double-byte character that would straddle the end is replaced
// by a blank.
std::string PadRight(std::string_view utf8, std::size_t width);
std::string PadLeft(std::string_view utf8, std::size_t width);

// On GBK byte strings themselves:
// Is byte i of s the lead byte of a double-byte character (scanning from 0)?
bool IsLeadByteAt(std::string_view gbkBytes, std::size_t i);
// Length of the longest prefix of at most maxBytes that ends on a character boundary.
std::size_t CutLength(std::string_view gbkBytes, std::size_t maxBytes);
// Is c a GBK lead byte (0x81..0xFE)?
inline bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

}  // namespace gbk
