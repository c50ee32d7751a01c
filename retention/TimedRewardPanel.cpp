#include "retention/TimedRewardPanel.h"

#include "engine/Translation.h"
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
      nameTexts[i]->text = engine::Fill(
          engine::Tr("{1}  {2} COINS"),
          {engine::Tr(shelf->rewards[i].name), engine::FormatNumber(shelf->rewards[i].coins)});
    if (i < countdownTexts.size() && countdownTexts[i])
      countdownTexts[i]->text =
          ready ? engine::Tr("READY") : rewards::CountdownText(shelf->Remaining(index));
    if (i < claimButtons.size() && claimButtons[i]) claimButtons[i]->interactable = ready;
  }
}

}  // namespace game
