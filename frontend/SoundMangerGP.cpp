/*
 * Plays the gameplay scene's music with the component's own address as the source. Gameplay and
 * result music share that source, so one replaces the other and OnDisable stops whichever is
 * playing.
 */
#include "frontend/SoundMangerGP.h"

#include "engine/audio/AudioBackend.h"

namespace game {

void SoundMangerGP::PlayBackGroundMusic() {
  ++backgroundMusicPlays;
  engine::AudioBackend::Current().Play(this, "music_gameplay", maxBgSound, true);
}

void SoundMangerGP::PlayBackGroundMusicOnPanels() {
  engine::AudioBackend::Current().Play(this, "music_result", maxBgSound, true);
}

void SoundMangerGP::PlayLevelWinSound() {
  ++levelWinSounds;
  // The result music takes over first; the stinger is a separate one-shot at full volume, whatever
  // maxBgSound says.
  PlayBackGroundMusicOnPanels();
  engine::AudioBackend::Current().PlayOneShot("win_stinger", 1.0f);
}

void SoundMangerGP::PlayLevelFailSound() {
  ++levelFailSounds;
  PlayBackGroundMusicOnPanels();
  engine::AudioBackend::Current().PlayOneShot("fail_stinger", 1.0f);
}

void SoundMangerGP::OnDisable() { engine::AudioBackend::Current().Stop(this); }

}  // namespace game
