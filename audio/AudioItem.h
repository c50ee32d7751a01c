#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/AudioClip.h"

namespace game {

// One named sound effect of the AudioPlayer's list: alternative clips, one chosen per play.
struct AudioItem {
  std::string name;
  float volume = 1.0f;  // times the player's effect or music volume
  // Positioned plays closer together than this (seconds) are dropped.
  float MinTimeBetweenCall = 0.0f;
  bool loop = false;
  std::vector<std::shared_ptr<const engine::AudioClip>> clip;
  // Game time of the last positioned play; never, at first, so the first play is not dropped.
  float lastTimePlayed = -std::numeric_limits<float>::infinity();
};

}  // namespace game
