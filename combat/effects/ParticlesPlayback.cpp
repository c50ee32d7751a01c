/*
 * Polls five number keys each frame and, on a fresh press, stops the current particle system and
 * plays the chosen one.
 */
#include "combat/effects/ParticlesPlayback.h"

#include <string>

#include "engine/Input.h"

namespace game {

void ParticlesPlayback::Start() { currentGO = particle1; }

void ParticlesPlayback::Update() {
  const std::array<engine::Ref<engine::ParticleSystem>*, 5> systems{
      &particle1, &particle2, &particle3, &particle4, &particle5};
  for (std::size_t i = 0; i < systems.size(); ++i) {
    const bool down = engine::Input::GetKey(std::to_string(i + 1));
    // Comparing with last frame's state keeps a held key from restarting its system every frame.
    const bool pressed = down && !held_[i];
    held_[i] = down;
    if (!pressed) continue;
    if (currentGO) currentGO->Stop();
    currentGO = *systems[i];
    if (currentGO) currentGO->Play();
  }
}

}  // namespace game
