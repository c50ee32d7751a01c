#include "retention/TimedRewardPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "packages/rewards/RewardsClockText.h"
#include "packages/rewards/TimedRewards.h"
#include "retention/AdvanceFeaturesManager.h"

namespace game {
namespace {

rewards::TimedRewards* Shelf() {
  AdvanceFeaturesManager* features = AdvanceFeaturesManager::Instance();
  return features ? features->timedRewards.get() : nullptr;
}

}  // namespace

void TimedRewardPanel::OnEnable() { Refresh(); }

void TimedRewardPanel::Update() { Refresh(); }

void TimedRewardPanel::Claim(int index) {
  if (rewards::TimedRewards* shelf = Shelf()) shelf->Claim(index);
  Refresh();
}

void TimedRewardPanel::Refresh() {
  const rewards::TimedRewards* shelf = Shelf();
  if (!shelf) return;
  for (std::size_t i = 0; i < shelf->rewards.size(); ++i) {
    const int index = static_cast<int>(i);
    const bool ready = shelf->IsReady(index);
    if (i < nameTexts.size() && nameTexts[i])
      nameTexts[i]->text =
          shelf->rewards[i].name + "  " + std::to_string(shelf->rewards[i].coins) + " COINS";
    if (i < countdownTexts.size() && countdownTexts[i])
      countdownTexts[i]->text = ready ? "READY" : rewards::CountdownText(shelf->Remaining(index));
    if (i < claimButtons.size() && claimButtons[i]) claimButtons[i]->interactable = ready;
  }
}

}  // namespace game
