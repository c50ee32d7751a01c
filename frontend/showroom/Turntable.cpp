/*
 * Scales the turn by frame time, keeping its speed frame-rate independent.
 */
#include "frontend/showroom/Turntable.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace game {

void Turntable::Update() {
  transform().Rotate({0.0f, degreesPerSecond * engine::Time::deltaTime(), 0.0f});
}

}  // namespace game
