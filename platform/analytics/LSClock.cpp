#include "platform/analytics/LSClock.h"

#include "level/Seams.h"

namespace bt {

LSClock::TimePoint LSClock::Now() {
  const auto& replacement = Seams::Get().replacements.clock;
  return replacement ? replacement() : std::chrono::system_clock::now();
}

void LSClock::Override(std::function<TimePoint()> now) { Seams::Get().replacements.clock.Set(std::move(now)); }

std::tm LSClock::Local(TimePoint t) {
  // floor, not to_time_t: its rounding is left to the library and a moment
  // just before midnight must stay on its own day.
  std::time_t s = static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(t).time_since_epoch().count());
  std::tm out{};
  localtime_r(&s, &out);
  return out;
}

LSClock::TimePoint LSClock::FromLocal(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

}  // namespace bt
