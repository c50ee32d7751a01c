#pragma once

#include "engine/Engine.h"

namespace bench {

// Projectiles of type T flying now.
template <class Projectile>
double InFlight() {
  double flying = 0.0;
  for (Projectile* projectile : engine::FindObjectsOfType<Projectile>())
    if (projectile->inFlight()) ++flying;
  return flying;
}

}  // namespace bench
