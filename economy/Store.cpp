/*
 * Pays coins for rewarded videos and runs the special-offer clock. RewardUser acts on the goal
 * that currentReward names and saves its progress; the clock lives only between OpenStore and
 * CloseStore.
 */
#include "economy/Store.h"

#include "engine/Translation.h"
#include "foundation/OtherExtentions.h"
#include "persistence/Data_Container.h"
#include "persistence/PersistentKeys.h"

namespace game {
namespace {

std::string Progress(int count, int target) {
  return engine::FormatNumber(count) + " / " + engine::FormatNumber(target);
}

void Show(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* shown = label.get()) shown->text = text;
}

}  // namespace

void Store::OnEnable() {
  Show(reward1Text, Progress(0, v1Target));
  Show(reward2Text, Progress(v2Count, v2Target));
  Show(reward3Text, Progress(v3Count, v3Target));
  Show(reward4Text, Progress(v4Count, v4Target));
}

void Store::RewardUser() {
  // Holds references, so a change through a goal reaches the member it stands for.
  struct Goal {
    int& count;
    int target;
    int coins;
    const IntKey& key;
    const engine::Ref<engine::Text>& text;
  };
  // The first goal pays on each video and keeps no count, which is why its label starts from 0.
  if (currentReward == 1) {
    Data_Container::CoinsAddition(500);
    return;
  }
  if (currentReward < 2 || currentReward > 4) return;
  const Goal goals[] = {{v2Count, v2Target, 4000, keys::video2Count, reward2Text},
                        {v3Count, v3Target, 10000, keys::video3Count, reward3Text},
                        {v4Count, v4Target, 15000, keys::video4Count, reward4Text}};
  // Goals 2 to 4 sit at indexes 0 to 2; the range check above keeps the index inside the table.
  const Goal& goal = goals[currentReward - 2];
  // With a target of 5, a count of 3 becomes 4, and a count of 4 becomes 0, which marks the goal
  // as reached.
  const int count = goal.count + 1 >= goal.target ? 0 : goal.count + 1;
  // The goal's count and the coins it pays land together.
  const bool saved = Data_Container::AllOrNothing("a video goal's reward", [&] {
    if (count == 0) Data_Container::CoinsAddition(goal.coins);
    goal.key.Set(count);
  });
  // The member follows only a successful save, so the label never runs ahead of what was stored.
  if (saved) goal.count = count;
  Show(goal.text, Progress(goal.count, goal.target));
}

void Store::OpenStore() {
  OtherExtentions::SetActive(storePanel, true);
  // Reopening restarts the clock from the full time; without this stop, two countdowns would write
  // the same label.
  StopCoroutine(countdown_);
  countdown_ = StartCoroutine(SpecialOfferCountdown());
}

void Store::CloseStore() {
  OtherExtentions::SetActive(storePanel, false);
  StopCoroutine(countdown_);
}

void Store::ShowRemaining(int seconds) {
  // 299 seconds give "4 : 59".
  Show(specialOfferTime, std::to_string(seconds / 60) + colonText + std::to_string(seconds % 60));
}

engine::Routine Store::SpecialOfferCountdown() {
  int remaining = kSpecialOfferSeconds;
  ShowRemaining(remaining);
  for (;;) {
    co_await engine::Wait::Seconds(wait);
    const int before = remaining--;
    // Ends as the count reaches 0, without writing a text for 0.
    if (before == 1 || remaining < 0) co_return;
    ShowRemaining(remaining);
  }
}

}  // namespace game
