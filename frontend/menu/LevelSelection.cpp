/*
 * Fills the level grid from the selected arena's unlock counter whenever the panel is enabled, and
 * stores the picked level. Play then relies on that stored pick, both for the analytics event and
 * for the scene MainMenu loads.
 */
#include "frontend/menu/LevelSelection.h"

#include "analytics/GameAnalyticsController.h"
#include "audio/MenuSounds.h"
#include "foundation/OtherExtentions.h"
#include "frontend/menu/MainMenu.h"
#include "persistence/PersistentKeys.h"
#include "persistence/PlayerPrefsHandler.h"

namespace game {
namespace {

// Counters past which the grid raises the level achievements.
constexpr int kAchievement4Counter = 3;
constexpr int kAchievement6Counter = 13;

// An achievement already claimed is not offered again, though this runs on every refresh.
void RaiseAchievement(int id, bool reached) {
  if (reached && !keys::achievementClaimed.Get(id)) keys::achievementAvailable.Set(id, true);
}

}  // namespace

// The counter is the number of open buttons: with 4, buttons 0 to 3 open and level 3 is
// preselected. Can be called again after the counter changes, as the day 7 prize does.
void LevelSelection::CheckUnlockLevels() {
  const int counter = PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv();
  for (std::size_t b = 0; b < levelButtons.size(); ++b) {
    const bool open = static_cast<int>(b) < counter;
    if (engine::Button* button = levelButtons[b].get()) button->interactable = open;
    if (b < levelButtonsLockImages.size())
      OtherExtentions::SetActive(levelButtonsLockImages[b], !open);
  }
  StartCoroutine(ButtonsAnim());
  RaiseAchievement(4, counter > kAchievement4Counter);
  RaiseAchievement(6, counter > kAchievement6Counter);
  PlayerPrefsHandler::SetSelectedLevelWRTEnv(counter - 1);
  // The outline follows the level read back from the store, not the counter.
  ShowOutline(PlayerPrefsHandler::SelectedLevelWRTEnv());
}

void LevelSelection::SelectLevel(int i) {
  PlayerPrefsHandler::SetSelectedLevelWRTEnv(i);
  ShowOutline(i);
  MenuSounds::Click();
}

void LevelSelection::Play() {
  // Analytics is optional; the level starts without it.
  if (auto* analytics = GameAnalyticsController::Instance())
    analytics->LevelStartEvent(PlayerPrefsHandler::SelectedMode(), 0,
                               PlayerPrefsHandler::SelectedLevel());
  if (MainMenu* menu = MainMenu::Instance()) menu->StartLevel();
  MenuSounds::Click();
}

void LevelSelection::Back() {
  OtherExtentions::SetActive(vehicleSelectionPanel, true);
  gameObject().SetActive(false);
  MenuSounds::Click();
}

void LevelSelection::ShowOutline(int level) {
  for (std::size_t b = 0; b < levelButtonsOutlineImages.size(); ++b)
    OtherExtentions::SetActive(levelButtonsOutlineImages[b], static_cast<int>(b) == level);
}

void LevelSelection::ScaleButtons(float scale) {
  for (const auto& button : levelButtons)
    if (button) button->transform().localScale = glm::vec3(scale);
}

engine::Routine LevelSelection::ButtonsAnim() {
  // A pop in tenths of full size: grow past it, shrink below it, settle back.
  int tenths = 0;
  // Applies the current size before changing it, so a new size only shows on the next step.
  const auto step = [this, &tenths](int change) {
    ScaleButtons(static_cast<float>(tenths) / 10.0f);
    tenths += change;
  };
  // Shows 0.0 up to 1.1 and leaves tenths at 12.
  for (int i = 0; i < 12; ++i) {
    step(+1);
    co_await engine::Wait::Seconds(wait);
  }
  // Shows 1.2, 1.1, 1.0 and 0.9, leaving 8.
  for (int i = 0; i < 4; ++i) {
    step(-1);
    co_await engine::Wait::Seconds(wait);
  }
  // Shows 0.8 and 0.9, leaving 10, which the last loop shows as exactly 1.0.
  for (int i = 0; i < 2; ++i) {
    step(+1);
    co_await engine::Wait::Seconds(wait);
  }
  for (int i = 0; i < 2; ++i) {
    ScaleButtons(1.0f);
    co_await engine::Wait::Seconds(wait);
  }
}

}  // namespace game
