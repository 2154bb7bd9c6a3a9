#pragma once
// The back-end function whose business a host menu performs.
#include <cstdint>
#include <string>

// The function id of the menu; 0 when the table has no row for it. Menu 300103
// gives 250010 with flag '1' and 250011 otherwise; menu 300114 gives 250017 when
// the text, trimmed of blanks and control characters, is empty or "0", and
// 210111 otherwise.
std::int32_t MenuToFunctionId(std::int32_t menuId, char flag, const std::string& text);
