/*
 * Opens the tutorial panels on enable and passes the test drive's vehicle to the selection
 * component on the same object.
 */
#include "gameplay/hud/TutorialPannelController.h"

#include "foundation/GameDebugExtensions.h"
#include "gameplay/hud/VehicleSelectionTarget.h"
#include "persistence/PlayerPrefsHandler.h"

namespace game {
namespace {

constexpr int kTestingVehicle = 17;

}  // namespace

void TutorialPannelController::OnEnable() {
  // Only ever raises the flag: if isTutorial was set beforehand, the panels show even after the
  // tutorial is completed.
  if (!PlayerPrefsHandler::IstTutorialCompleted()) isTutorial = true;
  if (!isTutorial) return;
  for (const auto& pannel : pannelToEnable)
    if (pannel) pannel->SetActive(true);
}

void TutorialPannelController::SelecTestingVehicle() {
  auto* selection = GetComponent<VehicleSelectionTarget>();
  if (!selection) {
    GameDebugExtensions::LogWarning("No vehicle selection beside the tutorial panel", this, true);
    return;
  }
  selection->SelectMonsterTruck(kTestingVehicle);
  selection->Continue();
}

}  // namespace game
