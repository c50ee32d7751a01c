/*
 * Each frame adds the curve's value times speed to the heading, with pitch and roll set to zero.
 */
#include "combat/effects/Rotator.h"

#include "engine/Time.h"
#include "engine/Transform.h"

namespace game {

void Rotator::Update() {
  time += engine::Time::deltaTime();
  const float swing = curve.Evaluate(time) * speed;
  transform().SetEulerAngles({0.0f, transform().eulerAngles().y + swing, 0.0f});
}

}  // namespace game
