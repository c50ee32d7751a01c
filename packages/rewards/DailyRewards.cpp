/*
 * Runs the prize calendar from two saved values, the last claim's date and the last day claimed.
 * Day states and the countdown are worked out from these and the clock at each query, so nothing
 * cached can go stale. Awake repairs the saved values before it loads the prizes, and Claim moves
 * both values on in one transaction with the payout.
 */
#include "packages/rewards/DailyRewards.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/platform/WallClock.h"
#include "engine/store/Prefs.h"
#include "engine/store/StoreTransaction.h"
#include "packages/rewards/RewardsClockText.h"

namespace rewards {
namespace {

using namespace std::chrono;

constexpr const char* kLastClaimKey = "DailyRewards.LastClaimDate";
constexpr const char* kDaysClaimedKey = "DailyRewards.DaysClaimed";

// Rounds down to midnight UTC, so 23:59:59 and the second after it belong to different claim days.
sys_days Today() { return floor<days>(engine::WallClock::Now()); }

std::optional<sys_days> LastClaim() {
  return engine::WallClock::FromIsoDate(engine::Prefs::GetString(kLastClaimKey));
}

int DaysClaimed() { return engine::Prefs::GetInt(kDaysClaimedKey, 0); }

// A saved state that cannot be read is cleared once, with a line in the log: an unreadable
// date counts as no claim (the player keeps today's prize), a day count out of range starts
// the calendar again.
void RepairSavedState() {
  if (engine::Prefs::HasKey(kLastClaimKey)) {
    const std::string stored = engine::Prefs::GetString(kLastClaimKey);
    // Ten is the length of YYYY-MM-DD, so a date with more text after it is rejected whatever the
    // parser makes of it.
    if (stored.size() != 10 || !engine::WallClock::FromIsoDate(stored)) {
      engine::Log::Warning("DailyRewards: the saved last claim date '" +
                           engine::Log::ForLine(stored) + "' is unreadable; today can be claimed");
      engine::Prefs::DeleteKey(kLastClaimKey);
    }
  }
  const int claimed = DaysClaimed();
  // Both ends are valid: 0 is a calendar not yet begun, and kDays a finished round, which stays
  // saved until the next claim writes 1.
  if (claimed < 0 || claimed > DailyRewards::kDays) {
    engine::Log::Warning("DailyRewards: the saved day count " + std::to_string(claimed) +
                         " is out of range; the calendar starts again at day 1");
    engine::Prefs::SetInt(kDaysClaimedKey, 0);
  }
}

}  // namespace

void DailyRewards::Awake() {
  RepairSavedState();
  const nlohmann::json* data = engine::Resources::Load("rewards");
  if (!data || !data->contains("daily") || !(*data)["daily"].is_array()) {
    engine::Log::Error("DailyRewards: assets/rewards.json has no \"daily\" list");
    return;
  }
  for (const auto& entry : (*data)["daily"])
    prizes.push_back({entry.value("day", 0), entry.value("reward", 0), entry.value("label", "")});
}

bool DailyRewards::CanClaim() const {
  const auto last = LastClaim();
  return !last || Today() > *last;
}

// A full count reads as 7 for the rest of the day of the seventh claim, so the calendar shows
// complete, and as 0 once a new claim opens.
int DailyRewards::ClaimedThisRound() const {
  const int claimed = DaysClaimed();
  return claimed == kDays && CanClaim() ? 0 : claimed;
}

// Three days claimed give 3 % 7 + 1 = 4; a full seven give 1.
int DailyRewards::NextDay() const { return ClaimedThisRound() % kDays + 1; }

// With three days claimed and a claim open, days 1 to 3 are Claimed, 4 is Ready and the rest
// Locked. Once 4 is claimed, 5 stays Locked until the next date.
DailyRewards::DayState DailyRewards::StateOf(int day) const {
  if (day <= ClaimedThisRound()) return DayState::Claimed;
  return day == NextDay() && CanClaim() ? DayState::Ready : DayState::Locked;
}

seconds DailyRewards::TimeUntilNextClaim() const {
  if (CanClaim()) return seconds(0);
  // CanClaim being false means a last claim exists, so it can be dereferenced. After a claim on
  // the 10th, 21:30 that day leaves 2:30:00; a clock set back to 21:30 on the 9th leaves 26:30:00.
  return sys_seconds(*LastClaim() + days(1)) - engine::WallClock::Now();
}

bool DailyRewards::Claim() {
  if (!CanClaim()) {
    const bool behind = Today() < *LastClaim();
    engine::Log::Info(behind
                          ? "DailyRewards: the clock is before the last claim (" +
                                engine::WallClock::ToIsoDate(*LastClaim()) + "); nothing to claim"
                          : "DailyRewards: today's prize was claimed; the next one opens in " +
                                CountdownText(TimeUntilNextClaim()));
    return false;
  }
  // Read before the writes below, because NextDay depends on both saved values.
  const int day = NextDay();
  int reward = 0;
  // A day without a prize entry pays 0 but is still claimed; if several entries share a day, the
  // last one counts.
  for (const DailyPrize& prize : prizes)
    if (prize.day == day) reward = prize.reward;
  // The claim and what it pays land together: a crash mid-way leaves the day unclaimed and
  // unpaid, never one without the other.
  engine::StoreTransaction step;
  engine::Prefs::SetInt(kDaysClaimedKey, day);
  engine::Prefs::SetString(kLastClaimKey, engine::WallClock::ToIsoDate(Today()));
  onClaimPrize.Invoke(day, reward);
  const bool saved = step.Commit();
  engine::Log::Info(saved ? "DailyRewards: claimed day " + std::to_string(day)
                          : "DailyRewards: the save refused the claim of day " +
                                std::to_string(day) + "; it is still open");
  // Raised after a refused save as well, so listeners can read the state again either way.
  onChanged.Invoke();
  return saved;
}

}  // namespace rewards
