/*
 * Keeps one vehicle's launchers in an indexed list and passes fire requests on to them; the
 * launcher's own TryFire decides whether a shot leaves. Lookups by index go through GetLauncher,
 * so an index outside the list gives null, and Fire then warns and returns false.
 */
#include "packages/weapons/WeaponController.h"

#include <string>

#include "engine/Log.h"
#include "packages/weapons/Ownership.h"
#include "packages/weapons/WeaponLauncher.h"

namespace weapons {

void WeaponController::Awake() {
  if (!launchers.empty()) return;
  for (WeaponLauncher* launcher : gameObject().GetComponentsInChildren<WeaponLauncher>(true))
    launchers.emplace_back(launcher);
}

bool WeaponController::Fire(int launcherIndex) {
  WeaponLauncher* launcher = GetLauncher(launcherIndex);
  if (!launcher) {
    engine::Log::Warning("Weapons of '" + ownerVehicle().name + "' have no launcher " +
                         std::to_string(launcherIndex));
    return false;
  }
  return launcher->TryFire();
}

void WeaponController::SelectNextLauncher() {
  const int count = static_cast<int>(launchers.size());
  for (int step = 1; step <= count; ++step) {
    // The second modulo keeps the index in range even for a negative currentLauncher: with 3
    // launchers, -5 + 1 = -4, -4 % 3 = -1, and (-1 + 3) % 3 = 2. The last step comes back to the
    // current launcher itself.
    const int index = ((currentLauncher + step) % count + count) % count;
    if (launchers[index] && launchers[index]->isActiveAndEnabled()) {
      currentLauncher = index;
      return;
    }
  }
}

WeaponLauncher* WeaponController::GetLauncher(int launcherIndex) const {
  if (launcherIndex < 0 || launcherIndex >= static_cast<int>(launchers.size())) return nullptr;
  return launchers[static_cast<std::size_t>(launcherIndex)].get();
}

engine::GameObject& WeaponController::ownerVehicle() const {
  return FindOwnerVehicle(gameObject());
}

}  // namespace weapons
