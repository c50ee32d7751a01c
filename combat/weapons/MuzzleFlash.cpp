#include "combat/weapons/MuzzleFlash.h"

#include "engine/ui/ParticleSystem.h"
#include "packages/weapons/WeaponLauncher.h"

namespace game {

void MuzzleFlash::Awake() {
  // Each copy listens to its own launcher; a template's copy never wakes.
  if (auto* launcher = GetComponent<weapons::WeaponLauncher>())
    shot_ = launcher->onShot.AddListener([this] { Show(); });
}

void MuzzleFlash::OnDestroy() {
  if (auto* launcher = GetComponent<weapons::WeaponLauncher>())
    launcher->onShot.RemoveListener(shot_);
}

void MuzzleFlash::Show() {
  auto* particles = flash ? flash->GetComponent<engine::ParticleSystem>() : nullptr;
  if (!particles) return;
  particles->Stop();
  particles->Play();
}

}  // namespace game
