/*
 * Reads and writes the saved coin count and pays out rewards for finished videos and daily claims.
 * Coin changes made through the instance end in SetCoins, which stores first and then raises
 * onCoinsUpdate, so listeners read the new total. Rewards that mix coins with vehicles go through
 * AllOrNothing. Update watches the store's count of dropped steps and has the counters refreshed
 * when it moves.
 */
#include "persistence/Data_Container.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "engine/Engine.h"
#include "engine/store/StoreTransaction.h"
#include "foundation/GameDebugExtensions.h"
#include "persistence/CashModeTarget.h"
#include "persistence/HealthRecoveryTarget.h"
#include "persistence/LevelRewardTarget.h"
#include "persistence/PersistentKeys.h"
#include "persistence/PlayerPrefsHandler.h"
#include "persistence/WatchVideoStoreTarget.h"

namespace game {
namespace {

constexpr int kVideoCoins = 1000;

// Named arrays because a span does not own its elements; they have to outlive the prize table.
constexpr int kDay3Vehicles[] = {8};
constexpr int kDay7Vehicles[] = {19, 25};

struct DailyPrize {
  int day;
  int coins;
  std::span<const int> vehicles;
};

constexpr DailyPrize kDailyPrizes[] = {
    {1, 5000, {}},  {2, 10000, {}}, {3, 0, kDay3Vehicles},     {4, 15000, {}},
    {5, 20000, {}}, {6, 50000, {}}, {7, 20000, kDay7Vehicles},
};

// A 32-bit wallet must not wrap negative on a large credit.
int SaturatingAdd(int total, int coins) {
  // The sum is taken in 64 bits before clamping: 2147483000 plus 1000 gives 2147483647 instead of
  // a negative total.
  const std::int64_t sum = std::int64_t{total} + coins;
  return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace

int Data_Container::Coins() const { return keys::coins.Get(); }

void Data_Container::SetCoins(int value) {
  keys::coins.Set(value);
  onCoinsUpdate.Invoke();
}

void Data_Container::Credit(int coins) { SetCoins(SaturatingAdd(Coins(), coins)); }

void Data_Container::CoinsAddition(int coins) {
  if (Data_Container* hub = Instance()) {
    hub->Credit(coins);
    return;
  }
  // Keep the coins even without a wallet object; there is no one to notify.
  GameDebugExtensions::LogWarning("No Data_Container in the scenes; " + std::to_string(coins) +
                                      " coins written to the store directly",
                                  true);
  keys::coins.Set(SaturatingAdd(keys::coins.Get(), coins));
}

// The transaction opens before `change` runs, so the writes inside it belong to the step. Coin
// events raised by `change` go out before Commit, which is why a refusal has to notify the
// counters a second time.
bool Data_Container::AllOrNothing(std::string_view what, const std::function<void()>& change) {
  engine::StoreTransaction step;
  change();
  if (step.Commit()) return true;
  GameDebugExtensions::LogError("The save refused " + std::string(what) + "; none of it was kept",
                                true);
  if (Data_Container* hub = Instance()) {
    // Marks this drop as seen, so the next Update does not raise the same event again.
    hub->dropsSeen_ = engine::StoreTransaction::Dropped();
    hub->onCoinsUpdate.Invoke();
  }
  return false;
}

void Data_Container::Update() {
  const int drops = engine::StoreTransaction::Dropped();
  if (drops == dropsSeen_) return;
  dropsSeen_ = drops;
  onCoinsUpdate.Invoke();
}

// Screens are looked up when the video pays; one closed meanwhile (a scene change) drops the
// reward.
void Data_Container::RewardedAdWatched() {
  // Reading the id does not reset it, so a later video pays by the same id until a screen sets
  // another. An id without a case pays nothing.
  switch (currentRewardedAdId.get()) {
    case 0:
      PayWatchVideoStore();
      break;
    case 10:
      if (auto* panel = engine::FindObjectOfType<HealthRecoveryTarget>())
        panel->HealthRecoveryCallBack();
      break;
    case 11:
      if (auto* controller = engine::FindObjectOfType<LevelRewardTarget>())
        controller->RewardedAdCallBack();
      break;
    case 12:
      CoinsAddition(kVideoCoins);
      break;
    case 50:
      if (auto* menu = engine::FindObjectOfType<CashModeTarget>())
        menu->CashModeRewardedAdCallBack();
      break;
    case 999:
    case 9999:
      Credit(kVideoCoins);
      break;
    default:
      break;
  }
}

void Data_Container::PayWatchVideoStore() const {
  engine::Component* store = watchVideoStore.get();
  // The cast gives null for an empty reference as well as for a component of another type, so
  // `store` is only used when it exists.
  auto* target = dynamic_cast<WatchVideoStoreTarget*>(store);
  if (target && store->isActiveAndEnabled()) target->WatchVideoSuccess(0);
}

// The prize comes from the table by day and the passed reward is ignored: day 7 pays 20000 coins
// and vehicles 19 and 25 together, day 3 only vehicle 8. A day outside 1 to 7 pays nothing.
void Data_Container::DailyRewardCallBack(int day, int /*reward*/) {
  GameDebugExtensions::Log("Dialy reward call back day : " + std::to_string(day));
  const auto prize = std::find_if(std::begin(kDailyPrizes), std::end(kDailyPrizes),
                                  [day](const DailyPrize& p) { return p.day == day; });
  if (prize == std::end(kDailyPrizes)) return;
  AllOrNothing("the day " + std::to_string(day) + " prize", [prize] {
    if (prize->coins != 0) CoinsAddition(prize->coins);
    for (const int vehicle : prize->vehicles) PlayerPrefsHandler::SetVehicleOwned(vehicle, true);
  });
}

void Data_Container::TimeRewardCallBack(int index) {
  GameDebugExtensions::Log("Claimed Time Reward With Index : " + std::to_string(index));
}

void Data_Container::OnAchievementCallBack(int /*achievementId*/) {}

void Data_Container::AchievementAddProgress(int /*id*/, int /*countProgress*/) {}

}  // namespace game
