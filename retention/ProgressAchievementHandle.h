#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace game {

class ProgressAchievement;

// Put on scene objects whose events add achievement progress.
class ProgressAchievementHandle : public engine::Component {
 public:
  std::uint8_t countProgress = 1;

  void AddProgress(ProgressAchievement& achievement);
  void AddProgress(const std::string& header);
  // By id always adds exactly one, and leaves countProgress at 1.
  void AddProgress(int id);
};

}  // namespace game
