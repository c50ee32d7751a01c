#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/MeshRenderer.h"

namespace game {

// How battered a car looks by its health, before the wreck: on the car's object beside its
// VehicleDamage. At `dentedShare` of full health and under, `body` draws `damagedModel`
// (dents, missing panels); under `smokingShare` `smoke` rises; under `burningShare` `fire`
// burns too. Mended health takes the looks back.
class DamageLook : public engine::Component {
 public:
  enum class State { Intact, Dented, Smoking, Burning };

  engine::Ref<engine::MeshRenderer> body;
  std::string intactModel;
  std::string damagedModel;
  engine::Ref<engine::GameObject> smoke;
  engine::Ref<engine::GameObject> fire;
  float dentedShare = 0.7f;
  float smokingShare = 0.45f;
  float burningShare = 0.2f;

  State state() const { return state_; }
  static State StateAt(float healthShare, const DamageLook& look);

 protected:
  void Update() override;

 private:
  void Show(State state);

  State state_ = State::Intact;
};

}  // namespace game
