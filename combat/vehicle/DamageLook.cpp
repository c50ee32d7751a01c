/*
 * Works out one of four looks from the car's share of health each frame, and touches the model and
 * effects only when the look changes.
 */
#include "combat/vehicle/DamageLook.h"

#include "combat/vehicle/VehicleDamage.h"
#include "foundation/OtherExtentions.h"

namespace game {

DamageLook::State DamageLook::StateAt(float healthShare, const DamageLook& look) {
  // Worst look first, since a low share passes the later tests too: with the default limits 90 of
  // 300 is 0.3, which gives Smoking.
  if (healthShare <= look.burningShare) return State::Burning;
  if (healthShare <= look.smokingShare) return State::Smoking;
  if (healthShare <= look.dentedShare) return State::Dented;
  return State::Intact;
}

void DamageLook::Update() {
  const auto* damage = GetComponent<VehicleDamage>();
  if (!damage || damage->maxXp <= 0) return;
  const State now = StateAt(damage->HP / static_cast<float>(damage->maxXp), *this);
  if (now != state_) Show(now);
}

void DamageLook::Show(State state) {
  state_ = state;
  if (body) body->model = state == State::Intact ? intactModel : damagedModel;
  OtherExtentions::SetActive(smoke, state >= State::Smoking);
  OtherExtentions::SetActive(fire, state == State::Burning);
}

}  // namespace game
