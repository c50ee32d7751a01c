/*
 * Refreshes the arena choice from the stored unlock counters each time the panel is enabled. The
 * loop runs over levelsCount, so its length decides how many arenas are handled.
 */
#include "frontend/menu/EnvironmentSelectionUiController.h"

#include <string>

#include "engine/Translation.h"
#include "foundation/OtherExtentions.h"
#include "persistence/PlayerPrefsHandler.h"

namespace game {

void EnvironmentSelectionUiController::OnEnable() {
  for (std::size_t e = 0; e < levelsCount.size(); ++e) {
    const int environment = static_cast<int>(e);
    // Arena 0 is skipped here and its button is left as it is.
    if (environment >= 1) {
      const bool open = PlayerPrefsHandler::SelectedUnlockedLevelWRTEnvFunc(environment - 1) >=
                        kUnlockCounterToOpenNext;
      if (e < environmentSelectionBtns.size())
        if (engine::Button* button = environmentSelectionBtns[e].get()) button->interactable = open;
      if (e - 1 < lockImages.size()) OtherExtentions::SetActive(lockImages[e - 1], !open);
    }
    // The counter stands one above the levels won: a counter of 4 shows "3/20" and is also just
    // enough to open the next arena.
    if (engine::Text* text = levelsCount[e].get())
      text->text = engine::FormatNumber(
                       PlayerPrefsHandler::SelectedUnlockedLevelWRTEnvFunc(environment) - 1) +
                   "/20";
  }
}

}  // namespace game
