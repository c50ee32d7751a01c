/*
 * Hands named sounds to the current audio back end and notes each accepted name in one shared
 * list. The effect overloads all end in PlayEffect as one-shots at full volume, while music loops
 * on a single source.
 */
#include "frontend/GlobalAudioPlayer.h"

#include "engine/Static.h"
#include "engine/audio/AudioBackend.h"

namespace game {
namespace {
engine::Static<std::vector<std::string>> requests;
// The one music emitter of named music, so a new piece replaces the last.
const char musicSource = 0;

void PlayEffect(const std::string& name) {
  // An empty name returns before the list is touched, so played() holds only names that went on to
  // the back end.
  if (name.empty()) return;
  requests->push_back(name);
  engine::AudioBackend::Current().PlayOneShot(name, 1.0f);
}
}  // namespace

void GlobalAudioPlayer::PlaySFX(const std::string& sfxName) { PlayEffect(sfxName); }
// The position is dropped: the effect sounds the same wherever it is asked for.
void GlobalAudioPlayer::PlaySFXAtPosition(const std::string& sfxName, glm::vec3) {
  PlayEffect(sfxName);
}
void GlobalAudioPlayer::PlaySFXAtPosition(const std::string& sfxName, glm::vec3,
                                          engine::GameObject*) {
  PlayEffect(sfxName);
}
void GlobalAudioPlayer::PlayMusic(const std::string& musicName) {
  // An empty name leaves the current music playing.
  if (musicName.empty()) return;
  requests->push_back(musicName);
  engine::AudioBackend::Current().Play(&musicSource, musicName, 1.0f, true);
}
const std::vector<std::string>& GlobalAudioPlayer::played() { return requests.get(); }

}  // namespace game
