/*
 * Supplies the time behind one replaceable slot. Clock() looks in the slot on each call and falls
 * back to a system clock built on first use, so installing another clock takes effect at the next
 * call. ManualClock derives its wall time from a start moment plus the milliseconds it was
 * advanced by, and empties the slot on destruction if it is still the installed one.
 */
#include "system/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace sys {

IClock::~IClock() = default;

namespace {

class SystemClock : public IClock {
 public:
  std::uint32_t Ticks() override {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now().time_since_epoch())
                  .count();
    // Keeps the low 32 bits, so the count goes from 4294967295 back to 0.
    return static_cast<std::uint32_t>(ms);
  }
  rt::TDateTime Now() override {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    int ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    return rt::TDateTime{rt::TDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}, tm.tm_hour, tm.tm_min,
                         tm.tm_sec, ms};
  }
  void Wait(std::uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

SystemClock& TheSystemClock() {
  static SystemClock c;
  return c;
}

IClock*& Installed() {
  static IClock* c = nullptr;
  return c;
}

}  // namespace

IClock& Clock() {
  IClock* c = Installed();
  return c ? *c : TheSystemClock();
}

void SetClock(IClock* clock) { Installed() = clock; }

ManualClock::ManualClock(rt::TDateTime now, std::uint32_t ticks) : start_(now), ticks_(ticks) {}
ManualClock::~ManualClock() {
  if (Installed() == this) Installed() = nullptr;
}

void ManualClock::Advance(std::uint32_t ms) {
  ticks_ += ms;  // wraps as the system counter does
  elapsedMs_ += ms;
  waited_ += ms;
}

// Clears only the elapsed part; the tick counter and the total waited carry on.
void ManualClock::SetNow(const rt::TDateTime& now) {
  start_ = now;
  elapsedMs_ = 0;
}

rt::TDateTime ManualClock::Now() {
  // A start of 23:59:59.500 advanced by 700 gives 86400200 ms: one day is carried into the date
  // and 00:00:00.200 remains.
  std::int64_t ms = static_cast<std::int64_t>(start_.MilliSecond) +
                    1000LL * (start_.Second + 60LL * (start_.Minute + 60LL * start_.Hour)) +
                    static_cast<std::int64_t>(elapsedMs_);
  std::int64_t days = ms / 86400000LL;
  ms %= 86400000LL;
  rt::TDateTime r;
  r.Date = rt::IncDay(start_.Date, days);
  r.Hour = static_cast<int>(ms / 3600000);
  r.Minute = static_cast<int>(ms / 60000 % 60);
  r.Second = static_cast<int>(ms / 1000 % 60);
  r.MilliSecond = static_cast<int>(ms % 1000);
  return r;
}

}  // namespace sys
