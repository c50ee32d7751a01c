#pragma once

#include "engine/Component.h"

namespace game {

// The gameplay scene's music and win/fail stingers. Until the sound issue lands it only
// counts what it was asked to play.
class SoundMangerGP : public engine::Component {
 public:
  void PlayBackGroundMusic() { ++backgroundMusicPlays; }
  void PlayLevelWinSound() { ++levelWinSounds; }
  void PlayLevelFailSound() { ++levelFailSounds; }

  int backgroundMusicPlays = 0;
  int levelWinSounds = 0;
  int levelFailSounds = 0;
};

}  // namespace game
