/*
 * Applies four pushes to the Rigidbody on the same object at each fixed update, or warns once,
 * rather than every step, when there is none.
 */
#include "engine/physics/ConstantForce.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void ConstantForce::FixedUpdate() {
  auto* body = GetComponent<Rigidbody>();
  if (!body) {
    if (!warned_)
      Log::Warning("ConstantForce on '" + gameObject().name + "' has no Rigidbody to push");
    warned_ = true;
    return;
  }
  body->AddForce(force);
  body->AddRelativeForce(relativeForce);
  body->AddTorque(torque);
  body->AddRelativeTorque(relativeTorque);
}

}  // namespace engine
