#include "frontend/GlobalAudioPlayer.h"

#include "engine/Static.h"

namespace game {
namespace {
engine::Static<std::vector<std::string>> requests;

void Record(const std::string& name) {
  if (!name.empty()) requests->push_back(name);
}
}  // namespace

void GlobalAudioPlayer::PlaySFX(const std::string& sfxName) { Record(sfxName); }
void GlobalAudioPlayer::PlaySFXAtPosition(const std::string& sfxName, glm::vec3) {
  Record(sfxName);
}
void GlobalAudioPlayer::PlaySFXAtPosition(const std::string& sfxName, glm::vec3,
                                          engine::GameObject*) {
  Record(sfxName);
}
void GlobalAudioPlayer::PlayMusic(const std::string& musicName) { Record(musicName); }
const std::vector<std::string>& GlobalAudioPlayer::played() { return requests.get(); }

}  // namespace game
