#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The date and time of day, in UTC, for what follows the calendar (daily prizes, countdowns,
// reminders). The game reads the system clock; tests and scenarios set the clock, and a set
// clock then runs on with the engine's real time, so countdowns still tick. Local time is UTC
// plus the UTC offset: the system's zone, or the one that was set.
class WallClock {
 public:
  using TimePoint = std::chrono::sys_seconds;

  static TimePoint Now();
  static void Set(TimePoint now);
  // Moves a set clock (or the system clock, which then counts as set) by `by`; negative goes
  // back.
  static void Advance(std::chrono::seconds by);
  static std::chrono::seconds UtcOffset();
  static void SetUtcOffset(std::chrono::seconds offset);

  static std::chrono::local_seconds LocalNow();
  static TimePoint FromLocal(std::chrono::local_seconds local);

  // "2026-12-24T03:00:00Z".
  static std::string ToIso(TimePoint time);
  // Reads "YYYY-MM-DDTHH:MM:SS" followed by "Z" or an offset "+HH:MM" / "-HH:MM"; the offset
  // found is passed out when asked for.
  static std::optional<TimePoint> FromIso(std::string_view text,
                                          std::chrono::seconds* offset = nullptr);
  // "2026-12-24".
  static std::string ToIsoDate(std::chrono::sys_days day);
  static std::optional<std::chrono::sys_days> FromIsoDate(std::string_view text);
};

}  // namespace engine
