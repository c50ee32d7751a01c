#pragma once

#include "packages/weapons/DamageReceiver.h"

namespace game {

// Enemy kills by what dealt the killing blow; the rocket power-up counts as a missile. A blow
// with no weapon behind it counts in none of them.
struct KillsByWeapon {
  int bullet = 0;
  int missile = 0;
  int ram = 0;

  void Count(weapons::DamageSource source) {
    if (source == weapons::DamageSource::Bullet) ++bullet;
    if (source == weapons::DamageSource::Missile) ++missile;
    if (source == weapons::DamageSource::Ram) ++ram;
  }
};

}  // namespace game
