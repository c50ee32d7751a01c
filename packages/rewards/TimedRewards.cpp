/*
 * Runs a shelf of rewards from one saved time per reward, the moment it is next ready. Awake loads
 * the shelf and then repairs unreadable times; Remaining compares a saved time with the clock, and
 * IsReady and Claim build on it. A claim raises onClaim, writes the new time and commits, and only
 * a successful commit leads to onRewardShown.
 */
#include "packages/rewards/TimedRewards.h"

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

using engine::WallClock;

// The key holds the reward's position in the list, so reordering the list in the assets hands
// saved countdowns to other rewards.
std::string ReadyAtKey(int index) { return "TimedRewards.ReadyAt" + std::to_string(index); }

std::optional<WallClock::TimePoint> ReadyAt(int index) {
  return WallClock::FromIso(engine::Prefs::GetString(ReadyAtKey(index)));
}

// An unreadable time restarts that reward's countdown rather than paying it at once.
void RepairSavedState(const std::vector<TimedReward>& rewards) {
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    const int index = static_cast<int>(i);
    // A reward with no saved time has no countdown to restart, so it is left alone and stays
    // ready.
    if (!engine::Prefs::HasKey(ReadyAtKey(index)) || ReadyAt(index)) continue;
    engine::Log::Warning("TimedRewards: the saved time of reward " + std::to_string(index) +
                         " is unreadable; its countdown starts again");
    engine::Prefs::SetString(ReadyAtKey(index),
                             WallClock::ToIso(WallClock::Now() + rewards[i].cooldown));
  }
}

}  // namespace

void TimedRewards::Awake() {
  const nlohmann::json* data = engine::Resources::Load("rewards");
  if (!data || !data->contains("timed") || !(*data)["timed"].is_array()) {
    engine::Log::Error("TimedRewards: assets/rewards.json has no \"timed\" list");
    return;
  }
  for (const auto& entry : (*data)["timed"]) {
    const long long cooldown = entry.value("cooldownSeconds", 0LL);
    // A negative cooldown counts as zero, which makes the reward ready again right after a claim.
    rewards.push_back({entry.value("name", ""), entry.value("coins", 0),
                       std::chrono::seconds(cooldown > 0 ? cooldown : 0)});
  }
  // Needs the loaded list, since a restarted countdown takes its length from the reward's
  // cooldown.
  RepairSavedState(rewards);
}

bool TimedRewards::IsReady(int index) const { return Remaining(index).count() == 0; }

// Ready at 12:00:30, a reward has 30 seconds left at 12:00:00 and, clamped from -30, zero at
// 12:01:00. No readable time also means zero.
std::chrono::seconds TimedRewards::Remaining(int index) const {
  const auto readyAt = ReadyAt(index);
  if (!readyAt) return std::chrono::seconds(0);
  const auto left = *readyAt - WallClock::Now();
  return left.count() > 0 ? left : std::chrono::seconds(0);
}

bool TimedRewards::Claim(int index) {
  // Checked first because an index without a saved time reads as ready, and because the index is
  // used on the list below.
  if (index < 0 || index >= static_cast<int>(rewards.size())) {
    engine::Log::Warning("TimedRewards: there is no reward " + std::to_string(index));
    return false;
  }
  if (!IsReady(index)) {
    engine::Log::Info("TimedRewards: reward " + std::to_string(index) + " is ready in " +
                      CountdownText(Remaining(index)));
    return false;
  }
  engine::StoreTransaction step;
  onClaim.Invoke(index);
  // The cooldown runs from the moment of the claim, not from when the reward became ready, so
  // waiting to claim builds up nothing.
  engine::Prefs::SetString(
      ReadyAtKey(index),
      WallClock::ToIso(WallClock::Now() + rewards[static_cast<std::size_t>(index)].cooldown));
  // Returning here keeps a payout that was not saved from being shown.
  if (!step.Commit()) {
    engine::Log::Warning("TimedRewards: the save refused the claim of reward " +
                         std::to_string(index) + "; it is still ready");
    return false;
  }
  onRewardShown.Invoke(index);
  return true;
}

}  // namespace rewards
