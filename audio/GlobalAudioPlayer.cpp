/*
 * Forwards static calls to the registered AudioPlayer, so callers need no reference to it. The
 * registration is set and cleared by the player itself and looked up anew on each call.
 */
#include "audio/GlobalAudioPlayer.h"

#include "audio/AudioPlayer.h"

namespace game {
namespace {

AudioPlayer* Player(const std::string& name) {
  return name.empty() ? nullptr : GlobalAudioPlayer::audioPlayer->get();
}

}  // namespace

void GlobalAudioPlayer::PlaySFX(const std::string& sfxName) {
  if (AudioPlayer* player = Player(sfxName)) player->playSFX(sfxName);
}

void GlobalAudioPlayer::PlaySFXAtPosition(const std::string& sfxName, glm::vec3 position) {
  if (AudioPlayer* player = Player(sfxName)) player->playSFXAtPosition(sfxName, position);
}

void GlobalAudioPlayer::PlaySFXAtPosition(const std::string& sfxName, glm::vec3 position,
                                          engine::GameObject* parent) {
  if (AudioPlayer* player = Player(sfxName)) player->playSFXAtPosition(sfxName, position, parent);
}

void GlobalAudioPlayer::PlayMusic(const std::string& musicName) {
  // Skips Player(), so an empty name is passed on; it matches no loaded item, since the loader
  // refuses unnamed ones.
  if (AudioPlayer* player = audioPlayer->get()) player->playMusic(musicName);
}

}  // namespace game
