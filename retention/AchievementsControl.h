#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "foundation/Singleton.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class Achievement;
class ProgressAchievement;

// Holds the achievement records, counts their progress, unlocks them and tells its observers
// (the list view). Progress, unlocks and claims are kept in the save, so they survive restarts.
class AchievementsControl : public Singleton<AchievementsControl> {
 public:
  std::vector<engine::Ref<engine::Component>> observers;  // AchievementObserver components
  std::vector<std::shared_ptr<Achievement>> achievements;
  engine::Ref<engine::GameObject> prefabAchievement;  // the unlock pop-up
  std::string resourcesFolderPathWithAchievements = "Achievements";
  // Off in the game's scenes, where progress is kept; on, every launch starts locked.
  bool resetAllProgressAchievementsInStart = true;
  engine::Ref<engine::Text> achievement_header;
  engine::Ref<engine::Image> achievement_icon;
  bool useMultipleAchievements = false;
  float timeOfDestroying = 5.0f;

  Achievement* FindAchievementByID(int id) const;
  Achievement* GetAchievementAtIndexForAdvanceFeatures(int index) const {
    return FindAchievementByID(index);
  }
  Achievement* FindAchievementByHeader(const std::string& header) const;

  void AddProgressAchievement(ProgressAchievement& achievement, std::uint8_t count);
  void AddProgressAchievement(ProgressAchievement& achievement, int count);
  void AddProgressAchievementByHeader(const std::string& header, std::uint8_t count);
  void AddProgressAchievementByID(int id, std::uint8_t count);
  void AddProgressAchievementByID(int id, int count);
  // Every progress record fed by that play count ("kills", ...) moves by `amount`.
  void CountPlay(const std::string& counts, int amount);

  void GetAchievement(Achievement& achievement);
  void GetAchievement(const std::string& headerAchievement);
  void GetAchievement(int idAchievement);
  void GetAchievementInPrefab(Achievement& achievement);
  void GetAchievementInPrefabByHeader(const std::string& header);
  void GetAchievementInPrefabByID(int id);

  // Pays the record's reward once, when it is unlocked and not yet claimed.
  bool Claim(int id);
  bool IsClaimed(int id) const;

  void AddObserver(engine::Component& observer);
  void RemoveObserver(engine::Component& observer);
  void Notify(engine::GameObject* popup, int id, bool callForProgress);

 protected:
  void Awake() override;

 private:
  void Load();
  void Unlock(Achievement& achievement, engine::GameObject* popup);
  void ShowPopup(const Achievement& achievement, engine::GameObject* popup);
  engine::Routine HidePopupLater(engine::Ref<engine::GameObject> popup);
  void Save(const Achievement& achievement) const;
};

}  // namespace game
