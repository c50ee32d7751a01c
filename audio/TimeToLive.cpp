/*
 * Reads LifeTime once, in Start, so set it before then.
 */
#include "audio/TimeToLive.h"

#include "engine/Engine.h"

namespace game {

void TimeToLive::Start() { engine::Destroy(gameObject(), LifeTime); }

}  // namespace game
