/*
 * Connects the reward components to the game's coins, data and achievements. Awake makes the
 * newest manager the current one and keeps it across scene loads; Start then finds the daily and
 * timed rewards and listens for their claims. Claims from those components arrive through the
 * listeners, while achievement claims and progress come in by direct call and are passed to
 * AchievementsControl.
 */
#include "retention/AdvanceFeaturesManager.h"

#include <string>

#include "engine/Engine.h"
#include "engine/platform/Application.h"
#include "foundation/GameDebugExtensions.h"
#include "packages/rewards/DailyRewards.h"
#include "packages/rewards/TimedRewards.h"
#include "persistence/Data_Container.h"
#include "retention/AchievementsControl.h"

namespace game {
namespace {

// Its own first: the object of the older manager it replaced may still be on its way out.
template <class T>
T* FindFeature(const engine::Component& self) {
  if (T* own = self.GetComponent<T>()) return own;
  return engine::FindObjectOfType<T>();
}

}  // namespace

void AdvanceFeaturesManager::Awake() {
  // Takes over first, so that Instance() already means this manager when Start and the listeners
  // use it.
  TakeOverFromOlder();
  // Detached from its parent, which could otherwise be destroyed with its scene and take this
  // object along.
  gameObject().SetParent(nullptr);
  engine::DontDestroyOnLoad(gameObject());
  engine::Application::SetTargetFrameRate(60);
  engine::Application::SetSleepTimeout(engine::Application::kNeverSleep);
}

void AdvanceFeaturesManager::Start() {
  dailyRewards = engine::Ref<rewards::DailyRewards>(FindFeature<rewards::DailyRewards>(*this));
  timedRewards = engine::Ref<rewards::TimedRewards>(FindFeature<rewards::TimedRewards>(*this));
  // The listener captures nothing and looks up the manager at claim time, so it can't reach one
  // that has since been replaced. Data_Container is told of the claim even when no manager is
  // there.
  if (dailyRewards)
    dailyRewards->onClaimPrize.AddListener([](int day, int reward) {
      if (AdvanceFeaturesManager* features = Instance()) features->OnClaimDailyReward(day);
      Data_Container::DailyRewardCallBack(day, reward);
    });
  if (timedRewards)
    timedRewards->onClaim.AddListener([](int index) {
      if (AdvanceFeaturesManager* features = Instance()) features->OnClaimTimeReward(index);
    });
}

void AdvanceFeaturesManager::OnClaimDailyReward(int day) {
  GameDebugExtensions::Log("Claimed Daily Reward With Day : " + std::to_string(day), true);
}

void AdvanceFeaturesManager::OnClaimTimeReward(int index) {
  GameDebugExtensions::Log("Claimed Time Reward With Index : " + std::to_string(index), true);
  const rewards::TimedRewards* shelf = timedRewards.get();
  // The index comes from the event and is checked against the shelf before use; a bad one, or a
  // missing shelf, is logged above but adds no coins.
  if (!shelf || index < 0 || index >= static_cast<int>(shelf->rewards.size())) return;
  Data_Container::CoinsAddition(shelf->rewards[static_cast<std::size_t>(index)].coins);
}

void AdvanceFeaturesManager::OnClaimAchievement(int achievementId) {
  AchievementsControl* control = AchievementsControl::Instance();
  // Claim refuses a record that is locked or already claimed, so only a claim that paid is logged.
  if (!control || !control->Claim(achievementId)) return;
  GameDebugExtensions::Log("Claimed Achievement  With Index : " + std::to_string(achievementId),
                           true);
}

void AdvanceFeaturesManager::AddProgress(int id, std::uint8_t countProgress) {
  if (AchievementsControl* control = AchievementsControl::Instance())
    control->AddProgressAchievementByID(id, countProgress);
}

}  // namespace game
