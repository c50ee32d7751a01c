#include "gameplay/hud/RewardedItemPannel.h"

#include "ads/ShowAdsController.h"
#include "engine/Time.h"
#include "engine/replay/PlayerActions.h"
#include "foundation/GameDebugExtensions.h"
#include "foundation/OtherExtentions.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "persistence/Data_Container.h"
#include "persistence/PlayerPrefsSubHandler.h"

namespace game {
namespace {

constexpr int kItemVideoAdId = 12;
// Real seconds: the game is stopped behind the panel. A video that never pays gives up here.
constexpr float kPayoutWaitSeconds = 60.0;

}  // namespace

void RewardedItemPannel::WatchVideo() {
  if (waiting_.IsRunning()) return;
  Data_Container::currentRewardedAdId = kItemVideoAdId;
  ShowAdsController* ads = ShowAdsController::Instance();
  const int coinsBefore = PlayerPrefsSubHandler::Coins();
  if (!ads || !ads->ShowRewardedAd(false)) {
    GameDebugExtensions::LogWarning("No rewarded video to show for the item", this, true);
    Resume();
    return;
  }
  waiting_ = StartCoroutine(ResumeOncePaid(coinsBefore));
}

void RewardedItemPannel::Skip() {
  const engine::PlayerAct act("RewardedItemPannel.Skip", *this);
  Resume();
}

void RewardedItemPannel::OnDisable() { waiting_.Stop(); }

// The wallet credits the video's coins when it has been watched to the end.
engine::Routine RewardedItemPannel::ResumeOncePaid(int coinsBefore) {
  const float until = engine::Time::realtimeSinceStartup() + kPayoutWaitSeconds;
  co_await engine::Wait::Until([coinsBefore, until] {
    return PlayerPrefsSubHandler::Coins() != coinsBefore ||
           engine::Time::realtimeSinceStartup() >= until;
  });
  Resume();
}

void RewardedItemPannel::Resume() {
  engine::Time::SetTimeScale(1.0f);
  if (GameObjectsContainer* registry = GameObjectsContainer::Instance())
    OtherExtentions::SetActive(registry->ui.playerControlsPanel, true);
  gameObject().SetActive(false);
}

}  // namespace game
