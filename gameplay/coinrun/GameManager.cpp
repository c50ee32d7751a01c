/*
 * Runs one coin run from spawn to result. Awake loads the selected level, car, mode and coin
 * balance, spawns the car and, in timed modes, starts Countdown. Play ends through MissionFail or
 * MissionComplete; isGameOver lets just the first of them through, and both hand over to a
 * coroutine that shows the screen. The balance lives in coins, with startCoins as the mark that
 * earnings are measured from, and rewardBanked tells later saves whether the level reward already
 * belongs in the stored total.
 */
#include "gameplay/coinrun/GameManager.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Translation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "foundation/GameDebugExtensions.h"
#include "foundation/OtherExtentions.h"
#include "packages/vehicle/ChaseCamera.h"
#include "packages/vehicle/VehicleController.h"
#include "persistence/Constants.h"
#include "persistence/Data_Container.h"
#include "persistence/PersistentKeys.h"
#include "persistence/PlayerPrefsHandler.h"
#include "retention/PlayCount.h"

namespace game {
namespace {

constexpr int kLevelsModeSeconds = 150;
constexpr int kCoinModeSeconds = 120;
// Steps in one pick-up's count, 50 times 2 making a coin worth 100; also the cap on the steps of a
// result tally.
constexpr int kCoinSteps = 50;
constexpr int kCoinStepValue = 2;
// The unlock counter's own ceiling; the arena's levels set the run's.
constexpr int kUnlockCeiling = 24;
constexpr int kEarningsAchievement = 49999;
const engine::Color kStarLit{1.0f, 0.85f, 0.15f, 1.0f};
const engine::Color kStarUnlit{0.45f, 0.45f, 0.48f, 1.0f};

using Clip = SoundManager::Clip SoundManager::*;

// Takes a pointer to member, so the clip is not looked up until a SoundManager is known to exist.
void PlayClip(Clip clip) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShotClip(sound->*clip);
}

void StopClip() {
  if (SoundManager* sound = SoundManager::Instance()) sound->StopOneShotClip();
}

// The music steps down behind the stars and back up after them.
void ScaleMusic(float factor) {
  // Scales the current volume, not a stored one, so a 0.5 needs a later 2.0 to undo it: 0.8 goes
  // to 0.4 and back to 0.8.
  SoundManager* sound = SoundManager::Instance();
  if (engine::AudioSource* music = sound ? sound->bgAudioSource.get() : nullptr)
    music->SetVolume(music->volume() * factor);
}

int WholeSeconds() { return static_cast<int>(engine::Time::time()); }

void SetLabel(const GameManager::Label& label, const std::string& text) {
  if (label) label->text = text;
}

bool Claimed(int achievement) { return keys::achievementClaimed.Get(achievement); }

void MakeAvailable(int achievement) { keys::achievementAvailable.Set(achievement, true); }

void SetStar(const engine::Ref<engine::Image>& star, const std::string& sprite, bool lit) {
  if (!star) return;
  star->sprite = sprite;
  star->color = lit ? kStarLit : kStarUnlit;
}

}  // namespace

void GameManager::Awake() {
  engine::Application::SetSleepTimeout(engine::Application::kNeverSleep);
  instance_ = engine::Ref<GameManager>(this);
  // Home and Restart can leave a paused run with the time scale at 0, so a new run has to set it
  // back.
  engine::Time::SetTimeScale(1.0f);

  currentLevel = PlayerPrefsHandler::SelectedLevelWRTEnv();
  currentVehicle = PlayerPrefsHandler::PlayerSelected();
  currentMode = PlayerPrefsHandler::SelectedMode();
  // Both start at the stored balance, which makes coins - startCoins the earnings of this run at
  // any later moment.
  coins = startCoins = keys::coins.Get();

  // A stored car that is not in the list drives the first one rather than none.
  const bool known =
      currentVehicle >= 0 && currentVehicle < static_cast<int>(vehiclesPrefabs.size());
  if (!known)
    GameDebugExtensions::LogWarning(
        "Coin run: no vehicle " + std::to_string(currentVehicle) + "; driving vehicle 0", this,
        true);
  const std::size_t pick = known ? static_cast<std::size_t>(currentVehicle) : 0;
  // Index 0 can still miss when the list is empty. The run then goes on without a car, which is
  // why other methods check vehicleObj.
  if (pick < vehiclesPrefabs.size() && vehiclesPrefabs[pick]) {
    engine::GameObject& car = engine::Instantiate(*vehiclesPrefabs[pick]);
    if (vehcileStartPos) {
      car.transform().SetPosition(vehcileStartPos->transform().position());
      car.transform().SetRotation(vehcileStartPos->transform().rotation());
    }
    vehicleObj = &car;
    if (chaseCamera) chaseCamera->target = vehicleObj;
  }
  SetLabel(coinsTextGameplay, engine::FormatNumber(coins));

  // Mode 1 has no clock. Mode 0 gets 150 seconds, and the remaining modes get 120 and the bonus
  // coins.
  const bool timed = currentMode != 1;
  OtherExtentions::SetActive(coinsObj, currentMode == 0 || currentMode == 1);
  if (engine::GameObject* timerPanel = timerText ? timerText->gameObject().parent() : nullptr)
    timerPanel->SetActive(timed);
  if (currentMode != 0 && currentMode != 1 && coinsModePrefab) {
    engine::GameObject& extra = engine::Instantiate(*coinsModePrefab);
    // The template is inactive, so its copy has to be switched on.
    extra.SetActive(true);
  }
  if (timed) {
    timeLeft = currentMode == 0 ? kLevelsModeSeconds : kCoinModeSeconds;
    countdown = StartCoroutine(Countdown());
  }
  startTime = WholeSeconds();
  OtherExtentions::SetActive(gameplayPanel, true);
}

void GameManager::Update() {
  if (!nitroBar || !vehicleObj) return;
  if (const auto* car = vehicleObj->GetComponent<vehicle::VehicleController>())
    nitroBar->fillAmount = car->nitrous / 100.0f;
}

void GameManager::OnDestroy() {
  // Counts the time since the last tally, so a run left halfway still adds to the play time.
  CalculateGameTime();
  // Clears the instance just when it is still this one, so a manager that has registered since is
  // not wiped out.
  if (instance_.get().get() == this) instance_ = engine::Ref<GameManager>();
}

engine::Routine GameManager::Countdown() {
  co_await engine::Wait::Frame();
  ShowTime();
  co_await engine::Wait::Seconds(waitOneSecond);
  while (true) {
    // Tested before the label is updated, so the last time shown is one second, not zero. The
    // opening wait comes on top of the count: 150 takes 151 waits.
    if (timeLeft <= 0) {
      if (!isGameOver) MissionFail(1);
      co_return;
    }
    ShowTime();
    co_await engine::Wait::Seconds(waitOneSecond);
    timeLeft -= 1;
  }
}

void GameManager::ShowTime() {
  SetLabel(timerText, std::to_string(timeLeft / 60) + colonText + std::to_string(timeLeft % 60));
}

// Adds a pick-up to the shared balance in small steps for show and saves once at the end.
// Overlapping counts add to the same field, so none is lost.
engine::Routine GameManager::CoinsCounter() {
  for (int step = 0; step < kCoinSteps; ++step) {
    coins += kCoinStepValue;
    SetLabel(coinsTextGameplay, engine::FormatNumber(coins));
    co_await engine::Wait::Seconds(waitTemp);
  }
  // A coin of the run is coins earned, as a level's coin pick-up is.
  Data_Container::AllOrNothing("a coin of the coin run", [this] {
    // A count may end after MissionComplete has saved the balance with the reward. Writing coins
    // alone would then take the reward away again.
    keys::coins.Set(coins + (rewardBanked ? levelReward : 0));
    CountForAchievements(PlayCount::Coins, kCoinSteps * kCoinStepValue);
  });
}

void GameManager::CalculateGameTime() {
  const int now = WholeSeconds();
  keys::gameTime.Set(keys::gameTime.Get() + (now - startTime));
  // Moving the mark makes repeated calls harmless: with a start at 10, a finish at 70 adds 60 and
  // a destroy at 75 adds 5 more.
  startTime = now;
  if (!Claimed(1) && keys::gameTime.Get() >= 600) MakeAvailable(1);
  if (keys::gameTime.Get() >= 1200 && !Claimed(3)) MakeAvailable(3);
}

void GameManager::AddEarnings(int earned) {
  if (Claimed(5)) return;
  keys::gameEarnings.Set(keys::gameEarnings.Get() + earned);
  // A strict comparison, so the achievement opens at 50000. Once it is claimed, earnings are no
  // longer counted.
  if (keys::gameEarnings.Get() > kEarningsAchievement) MakeAvailable(5);
}

void GameManager::MissionFail(int reason) {
  if (isGameOver) return;
  CalculateGameTime();
  SetLabel(coinsTextGameover,
           engine::Fill(engine::Tr("Coins: {1}"), {engine::FormatNumber(coins)}));
  isGameOver = true;
  OtherExtentions::SetActive(gameplayPanel, false);
  StopCoroutine(countdown);
  // The title is the first child of the panel's first child. Both child counts are checked before
  // the lookup, and other reasons keep the panel's own title.
  if (reason == 1 && missionFailPanel && missionFailPanel->childCount() > 0 &&
      missionFailPanel->GetChild(0).childCount() > 0)
    if (auto* title = missionFailPanel->GetChild(0).GetChild(0).GetComponent<engine::Text>())
      title->text = engine::Tr("Time's Up");
  // The run is lost: the music steps back for the fail stinger.
  ScaleMusic(0.5f);
  PlayClip(&SoundManager::levelFailClip);
  StartCoroutine(FailScreen());
  // No level reward is added on a lost run, but the coins picked up stay.
  coinsEarned = coins - startCoins;
  AddEarnings(coinsEarned);
}

engine::Routine GameManager::FailScreen() {
  co_await engine::Wait::Seconds(waitOneSecond);
  PlayClip(&SoundManager::coinsCounting);
  OtherExtentions::SetActive(missionFailPanel, true);
  ShowVehicle(false);
}

void GameManager::MissionComplete() {
  if (isGameOver) return;
  // Set before anything else, so a second collider of the car in the finish trigger, or the clock
  // running out, cannot end the run again.
  isGameOver = true;
  CalculateGameTime();
  PlayClip(&SoundManager::levelCompleteClip);
  StopCoroutine(countdown);

  // The unlock and the level reward land together at the finish, so a quit while the tallies
  // count keeps both; the tallies only show them.
  rewardBanked = Data_Container::AllOrNothing("the coin run's finish and its reward", [this] {
    // Replaying an earlier level unlocks nothing. With 3 unlocked and ten levels, finishing level
    // 3 raises the counter to 4, which also opens achievement 4; finishing level 1 leaves it at 3.
    int unlocked = PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv();
    if (unlocked < HighestUnlock() && currentLevel >= unlocked)
      PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnv(++unlocked);
    if (unlocked == 14 && !Claimed(6))
      MakeAvailable(6);
    else if (unlocked == 4 && !Claimed(4))
      MakeAvailable(4);
    keys::coins.Set(coins + levelReward);
  });

  // Greyed out before the panel appears, so CompleteScreen can light them one at a time.
  for (const auto& star : stars) SetStar(star, starGrey, false);
  ScaleMusic(0.5f);
  StartCoroutine(CompleteScreen());
}

// The counter that opens every level of the arena, one past its last: NEXT goes no further
// than that level either, so no counter promises a level NEXT cannot reach.
int GameManager::HighestUnlock() const {
  // Ten levels give 11 and thirty give 24.
  return std::min(kUnlockCeiling, static_cast<int>(levelsPrefabs.size()) + 1);
}

engine::Routine GameManager::CompleteScreen() {
  co_await engine::Wait::Seconds(waitOneSecond);
  OtherExtentions::SetActive(gameplayPanel, false);
  OtherExtentions::SetActive(missionCompletePanel, true);
  ShowVehicle(false);
  for (const auto& star : stars) {
    if (star) star->gameObject().SetActive(true);
    SetStar(star, starYellow, true);
    PlayClip(&SoundManager::coinPopClip);
    co_await engine::Wait::Seconds(0.8);
  }
  ScaleMusic(2.0f);
  // Mode 1 waits in proportion to the length of the text in str before the tallies start.
  if (currentMode == 1 && str)
    co_await engine::Wait::Seconds(waitTemp * static_cast<double>(str->text.size()));

  // Read after the waits, so coins that CoinsCounter was still adding at the finish are included
  // in the total.
  coinsEarned = coins - startCoins;
  const int total = startCoins + coinsEarned + levelReward;
  co_await Tally(coinsEarnedText, engine::Tr("Coins Earned: {1}"), coinsEarned);
  co_await Tally(levelCompleteRewardText, engine::Tr("Level Complete Reward: {1}"), levelReward);
  co_await Tally(coinsTextGameComplete, engine::Tr("Total Coins: {1}"), total);
  // Brings the stored balance up to that total. When the save at the finish did not go through,
  // the store is left as it is.
  if (rewardBanked) keys::coins.Set(total);
  levelEarning = coinsEarned + levelReward;
  AddEarnings(levelEarning);
  // Set last, once the tallies have run and the earnings are recorded.
  resultStored = true;
}

// The label and the pattern are taken by value because they must outlive the caller's temporaries
// across the waits.
engine::Routine GameManager::Tally(Label text, std::string pattern, int value) {
  PlayClip(&SoundManager::coinsCounting);
  const int steps = std::min(value, kCoinSteps);
  // Small values count up by 1 and larger ones in 50 equal steps: 7 takes 7 steps, while 120 goes
  // up by 2 to 100 and the line after the loop sets the exact 120. A value of 0 goes straight to
  // that line.
  const int increment = value < kCoinSteps ? 1 : value / kCoinSteps;
  int shown = 0;
  for (int step = 0; step < steps; ++step) {
    shown += increment;
    SetLabel(text, engine::Fill(pattern, {engine::FormatNumber(shown)}));
    co_await engine::Wait::Seconds(waitTemp);
  }
  SetLabel(text, engine::Fill(pattern, {engine::FormatNumber(value)}));
  StopClip();
}

void GameManager::ShowVehicle(bool shown) {
  if (vehicleObj) vehicleObj->SetActive(shown);
}

void GameManager::Pause() {
  PlayClip(&SoundManager::buttonClickClip);
  engine::Time::SetTimeScale(0.0f);
  isPaused = true;
  OtherExtentions::SetActive(pausePanel, true);
  OtherExtentions::SetActive(gameplayPanel, false);
  // Taken while the car is still active; Resume gives it back after showing the car, so the drive
  // goes on at the same speed.
  if (vehicleObj)
    if (const auto* body = vehicleObj->GetComponent<engine::Rigidbody>())
      velocity = body->velocity();
  ShowVehicle(false);
}

void GameManager::Resume() {
  PlayClip(&SoundManager::buttonClickClip);
  engine::Time::SetTimeScale(1.0f);
  isPaused = false;
  OtherExtentions::SetActive(pausePanel, false);
  OtherExtentions::SetActive(gameplayPanel, true);
  ShowVehicle(true);
  if (vehicleObj)
    if (auto* body = vehicleObj->GetComponent<engine::Rigidbody>()) body->SetVelocity(velocity);
}

void GameManager::Home() {
  PlayClip(&SoundManager::buttonClickClip);
  // Leaving from the pause panel skips adsCallerEnd; Restart follows the same rule.
  if (!isPaused) OtherExtentions::SetActive(adsCallerEnd, true);
  engine::SceneManager::LoadScene(Constants::mainMenuName);
}

void GameManager::Restart() {
  PlayClip(&SoundManager::buttonClickClip);
  if (!isPaused) OtherExtentions::SetActive(adsCallerEnd, true);
  if (const engine::Scene* scene = engine::SceneManager::GetActiveScene())
    engine::SceneManager::LoadScene(scene->name());
}

void GameManager::Next() {
  PlayClip(&SoundManager::buttonClickClip);
  // The run reads its level from the environment's selection, so that is what moves on.
  if (currentLevel < static_cast<int>(levelsPrefabs.size()) - 1)
    PlayerPrefsHandler::SetSelectedLevelWRTEnv(++currentLevel);
  // Loads the same scene again, whose Awake reads the level chosen above. On the last level the
  // selection stays put, so that level is played again.
  if (const engine::Scene* scene = engine::SceneManager::GetActiveScene())
    engine::SceneManager::LoadScene(scene->name());
}

}  // namespace game
