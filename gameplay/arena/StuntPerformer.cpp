/*
 * Start remembers the chase camera's damping and the car's centre of mass. The first entry by the
 * player's car then starts a coroutine that changes both, switches on the car's constant torque,
 * waits, and puts the remembered values back. Changes made to those values after Start are
 * therefore overwritten when the stunt ends.
 */
#include "gameplay/arena/StuntPerformer.h"

#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConstantForce.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "packages/vehicle/ChaseCamera.h"
#include "packages/vehicle/VehicleController.h"
#include "persistence/Constants.h"
#include "retention/PlayCount.h"

namespace game {
namespace {

constexpr float kTorqueFrames = 60.0f;
const glm::vec3 kCentreOfMass{0.0f, 1.2f, 0.0f};

void SetDamping(float rotation, float height) {
  if (GameObjectsContainer* registry = GameObjectsContainer::Instance())
    registry->SetChaseDamping(rotation, height);
}

}  // namespace

void StuntPerformer::Start() {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!registry) return;
  if (vehicle::ChaseCamera* camera = registry->mainCameraChaseScript.get()) {
    tpsRotationDamping = camera->rotationDamping;
    tpsHeightDamping = camera->heightDamping;
  }
  if (vehicle::VehicleController* car = registry->Player_Vehicle_Component())
    initialComPosition = car->centerOfMass();
}

void StuntPerformer::OnTriggerEnter(engine::Collider& other) {
  // While the stunt runs, running_ turns away further entries, such as a second collider of the
  // same car.
  if (!other.gameObject().CompareTag(Constants::playerTag) || stuntCompletedFlag || running_)
    return;
  if (auto* car = other.gameObject().GetComponentInParent<vehicle::VehicleController>())
    StartCoroutine(Perform(car));
}

engine::Routine StuntPerformer::Perform(engine::Ref<vehicle::VehicleController> car) {
  running_ = true;
  engine::Ref<engine::ConstantForce> force = car->GetComponent<engine::ConstantForce>();
  car->SetCenterOfMass(kCentreOfMass);
  if (force) {
    force->relativeTorque = forceToApply;
    force->SetEnabled(true);
  }
  SetDamping(0.0f, 0.0f);
  // The wait is fixed from the current frame's length: at 0.02 s it is 60 * 0.02 = 1.2 s, even if
  // the frame rate changes meanwhile.
  co_await engine::Wait::Seconds(kTorqueFrames * engine::Time::deltaTime());
  // The car or its force may be gone after the wait, so both are tested again; the camera damping
  // is restored either way.
  if (car) car->SetCenterOfMass(initialComPosition);
  // The torque is left as it was set; only the component is switched off.
  if (force) force->SetEnabled(false);
  SetDamping(tpsRotationDamping, tpsHeightDamping);
  stuntCompletedFlag = true;
  CountForAchievements(PlayCount::Stunts);
}

}  // namespace game
