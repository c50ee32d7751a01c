#pragma once

namespace engine {
class GameObject;
}

namespace game {

// What AchievementsControl tells the views: a record unlocked, or its progress moved.
class AchievementObserver {
 public:
  virtual ~AchievementObserver() = default;
  virtual void OnUpdate(engine::GameObject* popup, int id) = 0;
  virtual void OnProgressUpdate(engine::GameObject* popup, int id) = 0;
};

}  // namespace game
