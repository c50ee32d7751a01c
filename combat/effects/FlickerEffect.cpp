/*
 * Blinks a set of meshes by the sign of a sine wave whose frequency rises over the run, then
 * leaves them visible or destroys the object.
 */
#include "combat/effects/FlickerEffect.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/Engine.h"
#include "engine/Time.h"

namespace game {

void FlickerEffect::OnEnable() { StartCoroutine(Flicker()); }

engine::Routine FlickerEffect::Flicker() {
  co_await engine::Wait::Frame();
  float t = 0.0f;
  while (t < 1.0f) {
    // Eases in, so the rate climbs slowly at first: with the defaults, t = 0.5 gives about 0.29
    // and a frequency near 20.9.
    const float ease = 1.0f - std::cos(t * glm::half_pi<float>());
    const float frequency = flickerSpeedStart + (flickerSpeedEnd - flickerSpeedStart) * ease;
    ShowMeshes(std::sin(frequency * engine::Time::time()) > 0.0f);
    t += engine::Time::deltaTime() / Duration;
    co_await engine::Wait::Frame();
  }
  ShowMeshes(true);
  if (DestroyOnFinish) engine::Destroy(gameObject());
}

void FlickerEffect::ShowMeshes(bool visible) {
  for (const auto& mesh : meshRen)
    if (mesh) mesh->SetEnabled(visible);
}

}  // namespace game
