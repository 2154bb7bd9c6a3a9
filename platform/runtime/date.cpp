/*
 * Validates calendar dates and converts them to and from text, packed integers and day numbers.
 * Day arithmetic goes through the serial number: a date becomes a count of days, the count is
 * shifted or subtracted, and the result is turned back. Month arithmetic works on a count of
 * months instead and clamps the day.
 */
#include "runtime/date.h"

#include <cstdio>

#include "runtime/exceptions.h"

namespace rt {

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Keeps the table index in range; a month outside 1..12 has no days.
  if (m < 1 || m > 12) return 0;
  return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

bool IsValidDate(int y, int m, int d) {
  return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

TDate EncodeDate(int y, int m, int d) {
  if (!IsValidDate(y, m, d)) throw EConvertError("Invalid argument to date encode");
  return TDate{y, m, d};
}

std::int64_t DateToSerial(const TDate& dt) {
  // Days from civil (proleptic Gregorian), day 0 = 0001-01-01.
  std::int64_t y = dt.Year, m = dt.Month, d = dt.Day;
  // Counting years from March puts the leap day last, so January and February belong to the
  // previous year.
  y -= m <= 2;
  std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  std::int64_t yoe = y - era * 400;
  // Day within the March-based year: 1 January gives (153 * 10 + 2) / 5 = 306, which the final
  // -306 turns into serial 0 for 0001-01-01.
  std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 306;  // 0000-03-01 based -> 0001-01-01 based
}

TDate SerialToDate(std::int64_t z) {
  z += 306;
  std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  std::int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. The last term keeps day 146096, the 29
  // February that ends an era, in year 399 instead of 400.
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t y = yoe + era * 400;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  std::int64_t m = mp + (mp < 10 ? 3 : -9);
  return TDate{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

std::int64_t DaysBetween(const TDate& a, const TDate& b) { return DateToSerial(b) - DateToSerial(a); }

TDate IncDay(const TDate& d, std::int64_t days) { return SerialToDate(DateToSerial(d) + days); }

TDate IncMonth(const TDate& d, int months) {
  // Months since year 0, so year changes need no special case: March 2024 less one is 24289, which
  // splits into 2024 and February.
  int total = d.Year * 12 + (d.Month - 1) + months;
  int y = total / 12, m = total % 12 + 1;
  int day = d.Day;
  if (day > DaysInMonth(y, m)) day = DaysInMonth(y, m);
  return TDate{y, m, day};
}

int DateToInt(const TDate& d) { return d.Year * 10000 + d.Month * 100 + d.Day; }

// 20240229 splits into 2024, 2 and 29.
TDate IntToDate(int i) { return EncodeDate(i / 10000, (i % 10000) / 100, i % 100); }

std::string DateToStr(const TDate& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.Year, d.Month, d.Day);
  return buf;
}

}  // namespace rt
