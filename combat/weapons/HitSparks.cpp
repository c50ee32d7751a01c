/*
 * Listens to the bullet on its own object and leaves a separate, self-removing particle object at
 * each impact, so the sparks do not move with the bullet.
 */
#include "combat/weapons/HitSparks.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/ParticleSystem.h"
#include "packages/weapons/Bullet.h"

namespace game {

void HitSparks::Awake() {
  auto* bullet = GetComponent<weapons::Bullet>();
  if (!bullet) return;
  impact_ = bullet->onImpact.AddListener([this](glm::vec3 point, glm::vec3 normal) {
    auto& sparks = engine::GameObject::Create("hitSparks");
    // Lifted 0.1 along the normal so the sparks start outside the surface.
    sparks.transform().SetPosition(point + normal * 0.1f);
    auto& particles = sparks.AddComponent<engine::ParticleSystem>();
    particles.loop = false;
    particles.duration = seconds;
    engine::Destroy(sparks, seconds);
  });
}

void HitSparks::OnDestroy() {
  if (auto* bullet = GetComponent<weapons::Bullet>()) bullet->onImpact.RemoveListener(impact_);
}

}  // namespace game
