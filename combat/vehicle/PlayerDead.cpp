/*
 * Makes the marker enabled last the one that Instance() returns.
 */
#include "combat/vehicle/PlayerDead.h"

namespace game {

void PlayerDead::OnEnable() { instance = engine::Ref<PlayerDead>(this); }

}  // namespace game
