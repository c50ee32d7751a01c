#pragma once

#include "engine/Component.h"

namespace game {

// The gameplay scene's music and win/fail stingers, played through the engine's audio back
// end; it also counts what it was asked to play.
class SoundMangerGP : public engine::Component {
 public:
  void PlayBackGroundMusic();
  // The music under the result panels.
  void PlayBackGroundMusicOnPanels();
  void PlayLevelWinSound();
  void PlayLevelFailSound();

  float maxBgSound = 1.0f;  // the music volume
  int backgroundMusicPlays = 0;
  int levelWinSounds = 0;
  int levelFailSounds = 0;

 protected:
  void Start() override { PlayBackGroundMusic(); }
  // The music must not outlive the scene.
  void OnDisable() override;
};

}  // namespace game
