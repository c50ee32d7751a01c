#include "combat/weapons/ShotSound.h"

#include "engine/GameObject.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/ui/AudioSource.h"
#include "packages/weapons/WeaponLauncher.h"

namespace game {

void ShotSound::Awake() {
  // Each copy listens to its own launcher; a template's copy never wakes.
  if (auto* launcher = GetComponent<weapons::WeaponLauncher>())
    shot_ = launcher->onShot.AddListener([this] { Fire(); });
}

void ShotSound::OnDestroy() {
  if (auto* launcher = GetComponent<weapons::WeaponLauncher>())
    launcher->onShot.RemoveListener(shot_);
}

void ShotSound::Fire() {
  auto* source = GetComponent<engine::AudioSource>();
  if (source && source->isActiveAndEnabled())
    source->PlayOneShot(engine::ClipLibrary::Find(clip), volume);
}

}  // namespace game
