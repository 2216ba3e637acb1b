// The wall clock the analytics reads (event times, the session clock, the
// day-change tick). Tests replace it to play a day's end or a clock set back.
#pragma once

#include <chrono>
#include <ctime>
#include <functional>

namespace bt {

class LSClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  /// Now, from the replacement when one is set, else the system clock.
  static TimePoint Now();
  /// Replaces the clock (Seams::Get().replacements.clock); an empty function restores the system clock.
  static void Override(std::function<TimePoint()> now);

  /// The local calendar fields of a moment.
  static std::tm Local(TimePoint t);
  /// The moment of a local date and time (month 1-12), daylight saving settled by the C library.
  static TimePoint FromLocal(int year, int month, int day, int hour, int minute, int second);
};

}  // namespace bt
