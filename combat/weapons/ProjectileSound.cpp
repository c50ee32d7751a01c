/*
 * Hooks one play function to whichever projectile components sit on the object, bullet, missile or
 * both, and unhooks it on destruction.
 */
#include "combat/weapons/ProjectileSound.h"

#include "audio/GlobalAudioPlayer.h"
#include "packages/weapons/Bullet.h"
#include "packages/weapons/Missile.h"

namespace game {

void ProjectileSound::Awake() {
  // Holds this component, not the name, so a later change of `landing` counts; the listeners must
  // therefore go when it does.
  const auto play = [this](glm::vec3 point) {
    GlobalAudioPlayer::PlaySFXAtPosition(landing, point);
  };
  if (auto* bullet = GetComponent<weapons::Bullet>())
    impact_ = bullet->onImpact.AddListener([play](glm::vec3 point, glm::vec3) { play(point); });
  if (auto* missile = GetComponent<weapons::Missile>())
    blast_ = missile->onExplosion.AddListener(play);
}

void ProjectileSound::OnDestroy() {
  if (auto* bullet = GetComponent<weapons::Bullet>()) bullet->onImpact.RemoveListener(impact_);
  if (auto* missile = GetComponent<weapons::Missile>()) missile->onExplosion.RemoveListener(blast_);
}

}  // namespace game
