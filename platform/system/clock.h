#pragma once
// Time as the module sees it: a millisecond tick counter that wraps around at
// 2^32, the wall clock, and waiting. A test installs a ManualClock, so that
// nothing sleeps: waiting advances the clock instead.
#include <cstdint>

#include "runtime/date.h"

namespace sys {

class IClock {
 public:
  virtual ~IClock();
  // Milliseconds since some start; wraps around at 2^32.
  virtual std::uint32_t Ticks() = 0;
  virtual rt::TDateTime Now() = 0;
  // Lets about `ms` milliseconds pass.
  virtual void Wait(std::uint32_t ms) = 0;
};

// The clock in use (the system's own unless one was installed).
IClock& Clock();
// Installs a clock; nullptr puts the system clock back. The caller keeps ownership.
void SetClock(IClock* clock);

inline std::uint32_t Ticks() { return Clock().Ticks(); }
inline rt::TDateTime Now() { return Clock().Now(); }
inline rt::TDate Today() { return Clock().Now().Date; }
// Milliseconds from `start` to now, correct across the counter's wrap-around.
inline std::uint32_t TicksSince(std::uint32_t start) { return Ticks() - start; }

// A clock that moves only when told to (or when somebody waits on it).
class ManualClock : public IClock {
 public:
  explicit ManualClock(rt::TDateTime now = rt::TDateTime{rt::TDate{2026, 12, 26}, 10, 0, 0, 0},
                       std::uint32_t ticks = 1000);
  ~ManualClock() override;
  std::uint32_t Ticks() override { return ticks_; }
  rt::TDateTime Now() override;
  void Wait(std::uint32_t ms) override { Advance(ms); }

  void Advance(std::uint32_t ms);
  void SetNow(const rt::TDateTime& now);
  void SetTicks(std::uint32_t ticks) { ticks_ = ticks; }
  std::uint64_t TotalWaited() const { return waited_; }

 private:
  rt::TDateTime start_;
  std::uint64_t elapsedMs_ = 0;
  std::uint32_t ticks_;
  std::uint64_t waited_ = 0;
};

}  // namespace sys
