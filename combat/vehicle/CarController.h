#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace game {

// The rocket-and-shield power-ups of a vehicle. Scene objects offer them (the show
// operations); the on-screen buttons use them. A player's car spawned into the gameplay scene
// takes the HUD's two buttons when it has none of its own.
class CarController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Shield;  // carries a ShieldController
  engine::Ref<engine::GameObject> rocket;  // a template with a rocketController
  engine::Ref<engine::GameObject> rocketinstiatepos, lookat;
  bool IsSheildActive = false;
  engine::Ref<engine::GameObject> RocketButton, ShieldButton;
  bool HasRocket = false;
  float rocketTime = 10.0f;

  void showRocketButton();
  void HideRocketButton();
  void FireRocket();
  void showShieldButton();
  void HideShieldButton();
  void ActiveShield();
  void isSheild();

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
