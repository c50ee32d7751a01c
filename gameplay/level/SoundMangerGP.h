#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/ui/AudioSource.h"

namespace game {

// The gameplay scene's looping music and win/fail stingers, the clips named by the template
// container (bgSound, bgSoundPanels, levelWinSounds, levelFailSounds).
class SoundMangerGP : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> bgAudioSource;
  engine::Ref<engine::AudioSource> actionSoundAudioSource;
  float inGamePlaySoundWaitTime = 10.0f;
  float maxBgSound = 1.0f;  // the music volume
  bool volumeDecreasingFlag = true;

  void PlayBackGroundMusic();
  // The music under the result panels.
  void PlayBackGroundMusicOnPanels();
  void StopBackGroundMusic();
  void PlayLevelWinSound();
  void PlayLevelFailSound();
  // One step (0.1) of fading the music out, then back in to maxBgSound, a frame from now.
  void FadeInOoutSoundFunc();

 protected:
  // Makes the two sources it was not given.
  void Awake() override;
  void Start() override { PlayBackGroundMusic(); }

 private:
  void PlayMusic(const std::string& clipName);
  void PlayStinger(const std::vector<std::string>& clipNames);
  engine::Routine FadeStep();

  engine::RoutineHandle fadeStep_;
};

}  // namespace game
