/*
 * Finds a weapon controller in its object's tree at start, then passes the two fire buttons on to
 * it each frame.
 */
#include "combat/weapons/PcWeaponFireSystem.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "packages/weapons/WeaponController.h"

namespace game {

void PcWeaponFireSystem::Start() {
  weapon = gameObject().GetComponentInChildren<weapons::WeaponController>();
}

void PcWeaponFireSystem::Update() {
  if (!weapon) return;
  // Firing comes first, so with both buttons down the shot uses the launcher selected until now.
  if (engine::Input::GetButton("Fire1")) weapon->FireCurrent();
  if (engine::Input::GetButton("Fire2")) weapon->SelectNextLauncher();
}

}  // namespace game
