/*
 * Holds a 128-bit identifier as four zero-initialised fields, compared member by member, with a
 * text form for display.
 */
#pragma once
// Interface identifiers.
#include <array>
#include <cstdint>
#include <string>

namespace rt {

struct TGUID {
  std::uint32_t D1 = 0;
  std::uint16_t D2 = 0;
  std::uint16_t D3 = 0;
  std::array<std::uint8_t, 8> D4{};
  bool operator==(const TGUID&) const = default;
  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
  std::string ToString() const;
};

}  // namespace rt
