#pragma once
// Calendar dates and times of day as the module uses them.
#include <cstdint>
#include <string>

namespace rt {

struct TDate {
  int Year = 1899;
  int Month = 12;
  int Day = 30;
  bool operator==(const TDate&) const = default;
  auto operator<=>(const TDate&) const = default;
};

struct TDateTime {
  TDate Date;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int MilliSecond = 0;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
bool IsValidDate(int year, int month, int day);
// Raises EConvertError when the date is impossible.
TDate EncodeDate(int year, int month, int day);
// Days since 0001-01-01 (day 0), and back.
std::int64_t DateToSerial(const TDate& d);
TDate SerialToDate(std::int64_t serial);
// Whole days from a to b (b - a).
std::int64_t DaysBetween(const TDate& a, const TDate& b);
TDate IncDay(const TDate& d, std::int64_t days);
// Moves by months; a day beyond the target month's end becomes its last day
// (2024-03-31 back one month is 2024-02-29).
TDate IncMonth(const TDate& d, int months);
// YYYYMMDD <-> date; IntToDate raises EConvertError for an impossible date.
int DateToInt(const TDate& d);
TDate IntToDate(int yyyymmdd);
// "YYYY-MM-DD"
std::string DateToStr(const TDate& d);

}  // namespace rt
