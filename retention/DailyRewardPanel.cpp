/*
 * Mirrors the daily calendar onto the menu's texts and claim button. The panel keeps no reward
 * state of its own: Refresh reads everything anew from the calendar when the panel is enabled, in
 * each Update and after a claim, which keeps the countdown running. The calendar is reached
 * through AdvanceFeaturesManager.
 */
#include "retention/DailyRewardPanel.h"

#include "engine/Translation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "packages/rewards/DailyRewards.h"
#include "packages/rewards/RewardsClockText.h"
#include "retention/AdvanceFeaturesManager.h"

namespace game {
namespace {

// Null while there is no manager or its Start hasn't found a calendar; Refresh then leaves the
// widgets as they are.
rewards::DailyRewards* Calendar() {
  AdvanceFeaturesManager* features = AdvanceFeaturesManager::Instance();
  return features ? features->dailyRewards.get() : nullptr;
}

std::string StateWord(rewards::DailyRewards::DayState state) {
  switch (state) {
    case rewards::DailyRewards::DayState::Claimed:
      return engine::Tr("CLAIMED");
    case rewards::DailyRewards::DayState::Ready:
      return engine::Tr("TODAY");
    case rewards::DailyRewards::DayState::Locked:
      break;
  }
  // A locked day shows no word, and writing the empty text also clears an earlier one.
  return "";
}

}  // namespace

void DailyRewardPanel::OnEnable() { Refresh(); }

void DailyRewardPanel::Update() { Refresh(); }

void DailyRewardPanel::Claim() {
  if (rewards::DailyRewards* calendar = Calendar()) calendar->Claim();
  // Refreshes at once, so the button and the day's state don't wait for the next Update.
  Refresh();
}

void DailyRewardPanel::Refresh() {
  const rewards::DailyRewards* calendar = Calendar();
  if (!calendar) return;
  for (const rewards::DailyPrize& prize : calendar->prizes) {
    // Days count from 1 and the lists from 0, so day 1 uses slot 0. A day of 0 would become a huge
    // unsigned number and fail the size checks below.
    const auto at = static_cast<std::size_t>(prize.day - 1);
    // A label says where the prize's coins go: "{1} coins".
    if (at < prizeTexts.size() && prizeTexts[at])
      prizeTexts[at]->text =
          engine::Fill(engine::Tr(prize.label), {engine::FormatNumber(prize.reward)});
    if (at < stateTexts.size() && stateTexts[at])
      stateTexts[at]->text = StateWord(calendar->StateOf(prize.day));
  }
  // Read once, so the button and the text beside it agree within a refresh.
  const bool open = calendar->CanClaim();
  if (claimButton) claimButton->interactable = open;
  if (nextRewardText)
    nextRewardText->text =
        open ? engine::Fill(engine::Tr("Day {1} is ready"),
                            {engine::FormatNumber(calendar->NextDay())})
             : engine::Fill(engine::Tr("Next reward in {1}"),
                            {rewards::CountdownText(calendar->TimeUntilNextClaim())});
}

}  // namespace game
