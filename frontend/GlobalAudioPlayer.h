#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

// Plays named sound effects and music through the engine's audio back end (silent headless);
// what was asked is also kept (played()), so tests can see it.
class GlobalAudioPlayer {
 public:
  static void PlaySFX(const std::string& sfxName);
  static void PlaySFXAtPosition(const std::string& sfxName, glm::vec3 position);
  static void PlaySFXAtPosition(const std::string& sfxName, glm::vec3 position,
                                engine::GameObject* parent);
  static void PlayMusic(const std::string& musicName);
  // Every effect and music name asked for since the engine started, oldest first.
  static const std::vector<std::string>& played();
};

}  // namespace game
