/*
 * Declares the list component, which gets its notices as an AchievementObserver and turns records
 * into rows through Fill.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Translation.h"
#include "retention/AchievementObserver.h"

namespace game {

class Achievement;
class AchievementElement;

// The achievements panel's list: one element per record, refreshed when a record unlocks or
// is claimed.
class AchievementsList : public engine::Component, public AchievementObserver {
 public:
  // The template row; Start clones it under achievementsGrid.
  engine::Ref<engine::GameObject> prefabAchievementElement;
  engine::Ref<engine::GameObject> achievementsGrid;
  float rowHeight = 120.0f;
  // These are keys marked for translation, not translated words; Fill looks them up each time it
  // writes a row.
  static inline const std::string LOCK_STATE = engine::TrMark("locked");
  static inline const std::string UNLOCK_STATE = engine::TrMark("unlocked");
  static inline const std::string CLAIMED_STATE = engine::TrMark("claimed");
  // Written as "#RRGGBB"; they tint both the state text and the icon.
  std::string lockColor = "#E83838";
  std::string unlockColor = "#1CC046";
  // Rebuilt by Start; a reference may have gone empty since, so OnUpdate tests each one.
  std::vector<engine::Ref<AchievementElement>> achievementInstances;

  void OnUpdate(engine::GameObject* popup, int id) override;
  void OnProgressUpdate(engine::GameObject* popup, int id) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Fill(AchievementElement& element, const Achievement& record) const;
};

}  // namespace game
