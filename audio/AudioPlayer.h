#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "audio/AudioItem.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/AudioSource.h"

namespace game {

// The one persistent named-effect player behind GlobalAudioPlayer: plays the items of its
// list by name, flat through its own source or as positioned 3D sounds, and named music.
class AudioPlayer : public engine::Component {
 public:
  std::vector<AudioItem> AudioList;
  engine::Ref<engine::AudioSource> source;
  float musicVolume = 1.0f;
  float sfxVolume = 1.0f;
  engine::Ref<engine::GameObject> music;

  // Makes the player, its list read from assets/audio.json, unless one is registered.
  static void CreatePersistent();

  void playSFX(const std::string& name);
  void playSFXAtPosition(const std::string& name, glm::vec3 worldPosition,
                         engine::GameObject* parent);
  void playSFXAtPosition(const std::string& name, glm::vec3 worldPosition);
  void playMusic(const std::string& name);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static std::shared_ptr<const engine::AudioClip> AnyClip(const AudioItem& item);
  void PlayPositioned(AudioItem& item, glm::vec3 worldPosition, engine::GameObject* parent);
  void NotFound(const std::string& name) const;
};

}  // namespace game
