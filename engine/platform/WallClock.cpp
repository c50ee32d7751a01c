/*
 * Keeps a calendar clock that follows the system until it is set, and from then on is the set
 * moment plus the engine time run since. Local time is that clock shifted by one offset, and ISO
 * text is converted to and from whole UTC seconds. Now, Set and the offset methods share one
 * ClockState, and the parsers touch no state.
 */
#include "engine/platform/WallClock.h"

#include <cstdio>
#include <ctime>

#include "engine/Engine.h"
#include "engine/Static.h"

namespace engine {
namespace {

using namespace std::chrono;

struct ClockState {
  std::optional<WallClock::TimePoint> setTo;
  // The engine's realtime when `setTo` was stored; the two are only meaningful as a pair.
  double realtimeAtSet = 0.0;
  std::optional<seconds> offset;
};

Static<ClockState> wallClock;

// Without an engine the time reads 0, so a clock set then stands still until one runs.
double EngineRealtime() { return Engine::HasCurrent() ? Engine::Current().time().realtime : 0.0; }

// Asks for the zone's offset at this very moment, so summer time is counted when it applies.
// tm_gmtoff is in seconds east of UTC.
seconds SystemOffset(WallClock::TimePoint at) {
  const std::time_t t = at.time_since_epoch().count();
  std::tm local{};
  localtime_r(&t, &local);
  return seconds(local.tm_gmtoff);
}

// Takes digits only, so a sign or a space fails. `value` may be half written on failure and must
// then be ignored.
bool ReadNumber(std::string_view text, std::size_t at, std::size_t digits, int& value) {
  if (at + digits > text.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

WallClock::TimePoint WallClock::Now() {
  if (!wallClock->setTo) return floor<seconds>(system_clock::now());
  // Counts whole seconds only: set at realtime 10.0 and read at 12.9, the clock has moved on by 2.
  const auto ran = floor<seconds>(duration<double>(EngineRealtime() - wallClock->realtimeAtSet));
  return *wallClock->setTo + ran;
}

void WallClock::Set(TimePoint now) {
  wallClock->setTo = now;
  wallClock->realtimeAtSet = EngineRealtime();
}

// Now() is worked out before Set moves the base, so the seconds already run are kept.
void WallClock::Advance(seconds by) { Set(Now() + by); }

seconds WallClock::UtcOffset() {
  return wallClock->offset ? *wallClock->offset : SystemOffset(Now());
}

void WallClock::SetUtcOffset(seconds offset) { wallClock->offset = offset; }

local_seconds WallClock::LocalNow() {
  return local_seconds((Now() + UtcOffset()).time_since_epoch());
}

// Takes the offset of the present moment, as LocalNow does, so the two undo each other.
WallClock::TimePoint WallClock::FromLocal(local_seconds local) {
  return TimePoint(local.time_since_epoch()) - UtcOffset();
}

std::string WallClock::ToIso(TimePoint time) {
  // Rounding down rather than towards zero keeps times before 1970 in their own day: -1 s is
  // 23:59:59 on 1969-12-31.
  const auto day = floor<days>(time);
  const hh_mm_ss clockTime(time - day);
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%sT%02d:%02d:%02dZ", ToIsoDate(day).c_str(),
                static_cast<int>(clockTime.hours().count()),
                static_cast<int>(clockTime.minutes().count()),
                static_cast<int>(clockTime.seconds().count()));
  return buffer;
}

std::string WallClock::ToIsoDate(sys_days day) {
  const year_month_day date(day);
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return buffer;
}

std::optional<sys_days> WallClock::FromIsoDate(std::string_view text) {
  int y = 0, m = 0, d = 0;
  if (text.size() < 10 || !ReadNumber(text, 0, 4, y) || text[4] != '-' ||
      !ReadNumber(text, 5, 2, m) || text[7] != '-' || !ReadNumber(text, 8, 2, d))
    return std::nullopt;
  const year_month_day date{year(y), month(static_cast<unsigned>(m)),
                            day(static_cast<unsigned>(d))};
  // ok() refuses days such as 2026-02-30. Longer text passes only when a 'T' follows the date, and
  // what comes after it is not looked at.
  if (!date.ok() || (text.size() != 10 && text[10] != 'T')) return std::nullopt;
  return sys_days(date);
}

std::optional<WallClock::TimePoint> WallClock::FromIso(std::string_view text, seconds* offset) {
  const auto date = FromIsoDate(text.substr(0, 10));
  int h = 0, m = 0, s = 0;
  // Twenty characters are the date, the 'T', the time and at least one for the zone, so `rest`
  // below cannot be empty.
  if (!date || text.size() < 20 || text[10] != 'T' || !ReadNumber(text, 11, 2, h) ||
      text[13] != ':' || !ReadNumber(text, 14, 2, m) || text[16] != ':' ||
      !ReadNumber(text, 17, 2, s) || h > 23 || m > 59 || s > 59)
    return std::nullopt;
  seconds zone{0};
  const std::string_view rest = text.substr(19);
  if (rest != "Z") {
    int zh = 0, zm = 0;
    if (rest.size() != 6 || (rest[0] != '+' && rest[0] != '-') || !ReadNumber(rest, 1, 2, zh) ||
        rest[3] != ':' || !ReadNumber(rest, 4, 2, zm) || zh > 18 || zm > 59)
      return std::nullopt;
    zone = hours(zh) + minutes(zm);
    if (rest[0] == '-') zone = -zone;
  }
  // Written only once the whole text has been accepted; on failure the caller's value is
  // untouched.
  if (offset) *offset = zone;
  // The text gives local time, so the zone comes off: 03:00:00+02:00 is 01:00:00Z.
  return TimePoint(*date) + hours(h) + minutes(m) + seconds(s) - zone;
}

}  // namespace engine
