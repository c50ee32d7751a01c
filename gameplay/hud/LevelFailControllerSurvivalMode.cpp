/*
 * Plays the survival result as one coroutine chain. Enabling the panel hides the listed objects
 * and starts RunCounters, which counts the kills up, then the reward, then writes the sum line and
 * shows the objects again. Each CountUpTo is awaited before the next begins, so both can share
 * counter_. Nothing is paid out here; the code only displays numbers.
 */
#include "gameplay/hud/LevelFailControllerSurvivalMode.h"

#include <string>

#include "engine/Time.h"
#include "engine/Translation.h"
#include "gameplay/level/GameStateHandler.h"

namespace game {
namespace {

constexpr int kRewardPerKill = 150;
constexpr float kCountingSteps = 15.0f;

int EnemiesKilled() {
  const GameStateHandler* state = GameStateHandler::Instance();
  return state ? state->enemiesKilled : 0;
}

void Write(const engine::Ref<engine::Text>& label, int value) {
  if (engine::Text* shown = label.get()) shown->text = engine::FormatNumber(value);
}

// The length is taken from the current frame's delta at the moment of the call, so each wait
// follows the frame rate of that moment.
engine::WaitRequest TwoFrames() { return engine::Wait::Seconds(2.0 * engine::Time::deltaTime()); }

}  // namespace

int LevelFailControllerSurvivalMode::RewardFor(int kills) { return kills * kRewardPerKill; }

void LevelFailControllerSurvivalMode::OnEnable() {
  engine::Time::SetTimeScale(1.0f);
  ShowObjects(false);
  StartCoroutine(RunCounters());
}

engine::Routine LevelFailControllerSurvivalMode::RunCounters() {
  engine::Time::SetTimeScale(1.0f);
  co_await engine::Wait::Seconds(1.0);
  // Read after the wait, so the total shown is the one that stands once that second has passed.
  kills_ = EnemiesKilled();
  co_await CountUpTo(killsText, kills_);
  reward_ = RewardFor(kills_);
  co_await CountUpTo(totalRewardText, reward_);
  if (engine::Text* sum = sumText.get())
    sum->text = engine::Fill(engine::TrN("{1} x {2} kill = {3}", "{1} x {2} kills = {3}", kills_),
                             {engine::FormatNumber(kRewardPerKill), engine::FormatNumber(kills_),
                              engine::FormatNumber(reward_)});
  co_await TwoFrames();
  ShowObjects(true);
}

// Real division: a step of kills / 15 in whole numbers would never move for under 15 kills.
engine::Routine LevelFailControllerSurvivalMode::CountUpTo(const engine::Ref<engine::Text>& label,
                                                           int target) {
  const float step = static_cast<float>(target) / kCountingSteps;
  // A target of 0 skips the loop, so a step of 0 can't spin forever. For 7 kills the reward is
  // 1050 and the step 70: the label runs 0, 70, 140 up to 980.
  for (counter_ = 0.0f; counter_ < static_cast<float>(target); counter_ += step) {
    Write(label, static_cast<int>(counter_));
    co_await TwoFrames();
  }
  // Truncation and float rounding can leave the last step short, so the exact target is written at
  // the end.
  Write(label, target);
}

void LevelFailControllerSurvivalMode::ShowObjects(bool visible) const {
  for (const auto& object : oobjectsToDisable)
    if (object) object->SetActive(visible);
}

}  // namespace game
