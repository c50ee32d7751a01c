/*
 * Defines the marker's destructor, which does nothing beyond the default.
 */
#include "combat/ObjectSpawner.h"

namespace game {

ObjectSpawner::~ObjectSpawner() = default;

}  // namespace game
