#pragma once

#include <cstdint>

#include "retention/Achievement.h"

namespace game {

// An achievement that unlocks once its progress count reaches the target.
class ProgressAchievement : public Achievement {
 public:
  std::uint8_t progress = 0;

  // Adds modulo 256, as the 8-bit count it is.
  std::uint8_t AddProgress(std::uint8_t count) {
    progress = static_cast<std::uint8_t>(progress + count);
    return progress;
  }
  std::uint8_t GetProgress() const { return progress; }
  void Reset() override {
    Achievement::Reset();
    progress = 0;
  }
  // A count that lands past the target unlocks as well: play events may add several at once.
  bool Check() { return isUnlocked = progress >= targetProgressValue; }
};

}  // namespace game
