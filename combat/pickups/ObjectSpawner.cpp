/*
 * Holds the marker's out-of-line destructor, which does no work of its own.
 */
#include "combat/pickups/ObjectSpawner.h"

namespace game {

ObjectSpawner::~ObjectSpawner() = default;

}  // namespace game
