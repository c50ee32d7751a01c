#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace game {

// Shows its tutorial panels until the tutorial is done, and offers the test drive.
class TutorialPannelController : public engine::Component {
 public:
  bool isTutorial = false;
  std::vector<engine::Ref<engine::GameObject>> pannelToEnable;

  // Needs a VehicleSelectionTarget on the same object.
  void SelecTestingVehicle();

 protected:
  void OnEnable() override;
};

}  // namespace game
