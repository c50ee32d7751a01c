#pragma once

#include "engine/Object.h"
#include "foundation/Singleton.h"

namespace game {

// Switches the menu between its main panel and the achievements panel.
class AchievementsManager : public Singleton<AchievementsManager> {
 public:
  engine::Ref<engine::GameObject> achievementPanel;
  engine::Ref<engine::GameObject> timeManagerPanel;
  engine::Ref<engine::GameObject> mainMenuPanel;

  void OpenAchievementsPanel();
  void CloseAchievementsPanel();
};

}  // namespace game
