#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/Object.h"
#include "engine/Static.h"

namespace engine {
class GameObject;
}

namespace game {

class AudioPlayer;

// Plays named sound effects and music through the registered AudioPlayer; every call does
// nothing while none is registered, and the effect calls nothing for an empty name.
class GlobalAudioPlayer {
 public:
  inline static engine::Static<engine::Ref<AudioPlayer>> audioPlayer{};

  static void PlaySFX(const std::string& sfxName);
  // Under the player's own root.
  static void PlaySFXAtPosition(const std::string& sfxName, glm::vec3 position);
  static void PlaySFXAtPosition(const std::string& sfxName, glm::vec3 position,
                                engine::GameObject* parent);
  static void PlayMusic(const std::string& musicName);
};

}  // namespace game
