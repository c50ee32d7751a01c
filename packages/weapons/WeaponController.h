#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace weapons {

class WeaponLauncher;

// The weapons of one vehicle: its launchers in list order and the one selected. A template
// switches launchers on and off one by one (their own objects); a switched-off launcher
// refuses to fire. Shots spare the owner vehicle (see FindOwnerVehicle).
class WeaponController : public engine::Component {
 public:
  // Filled at creation from the launchers below this object (switched off ones too, in child
  // order) unless the template lists them.
  std::vector<engine::Ref<WeaponLauncher>> launchers;
  int currentLauncher = 0;

  // Fires launcher `launcherIndex` if its rules allow; true when a shot left.
  bool Fire(int launcherIndex);
  bool FireCurrent() { return Fire(currentLauncher); }
  // Moves the selection to the next launcher that is switched on, wrapping; stays put when
  // there is none.
  void SelectNextLauncher();
  WeaponLauncher* GetLauncher(int launcherIndex) const;
  engine::GameObject& ownerVehicle() const;

 protected:
  void Awake() override;
};

}  // namespace weapons
