/*
 * Formats an identifier as braced uppercase hexadecimal; its 38 characters and the terminator fit
 * the 40-byte buffer.
 */
#include "runtime/guid.h"

#include <cstdio>

namespace rt {

std::string TGUID::ToString() const {
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", D1, D2, D3, D4[0], D4[1],
                D4[2], D4[3], D4[4], D4[5], D4[6], D4[7]);
  return buf;
}

}  // namespace rt
