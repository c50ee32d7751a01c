/*
 * Turns a driver's input into forces on a Bullet raycast vehicle and brings the resulting wheel
 * poses back. A fixed step reads the cached body and wheels, cleans the input, applies nitrous,
 * makes sure a rig fits the present body and wheels, writes torques and steering to the
 * WheelColliders, then copies those into Bullet's wheel records. When the physics world later runs
 * the rig as an action, it casts the suspension rays and reports contact and pose to the same
 * WheelColliders. Wheel lists, front flags and Bullet's wheels are paired by index, so their order
 * must stay the same throughout.
 */
#include "packages/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace vehicle {
namespace {

using engine::Rigidbody;
using engine::WheelCollider;
using engine::detail::PhysicsWorld;
using engine::detail::ToBt;
using engine::detail::ToGlm;

// Rams slower than this leave no dent; a dent is complete this much faster.
constexpr float kDentSpeed = 3.0f;
constexpr float kFullDentSpeed = 40.0f;
// Rolling resistance while neither pedal is pressed, as a share of the brakes.
constexpr float kCoastBrake = 0.02f;
// Bullet's tyre model leans the body less than a real one; this keeps cars upright.
constexpr float kRollInfluence = 0.1f;
// Room round the wheel rays' box for rounding: a ray outside it takes the slow path.
constexpr float kRaySlack = 0.05f;

// Casts a wheel's suspension ray through our layer, ignoring the vehicle's own colliders.
// The broadphase is asked once a step for what lies round the car's wheel rays; each ray is
// then tested against that short list (a walk of the whole broadphase per ray grows with the
// number of cars).
class WheelRaycaster : public btVehicleRaycaster {
 public:
  explicit WheelRaycaster(const Rigidbody& chassis) : chassis_(&chassis) {}

  // Called before the step's rays with the box that holds them all.
  void Gather(const btVector3& low, const btVector3& high) {
    low_ = low;
    high_ = high;
    // Marks the list from the last step as stale; the first ray that fits the new box refills it.
    gathered_ = false;
  }

  // A non-null return is what Bullet's vehicle takes as ground contact. A zero-length ray or a
  // missing physics world counts as no hit, so the wheel hangs free.
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    auto* world = PhysicsWorld::Existing();
    const btVector3 ray = to - from;
    const float length = ray.length();
    engine::RaycastHit hit;
    if (!world || length <= 0.0f) return nullptr;
    const int layers = engine::detail::LayersCollidingWith(chassis_->gameObject().layer);
    if (!Cast(*world, from, ray, length, layers, hit)) return nullptr;
    result.m_hitPointInWorld = ToBt(hit.point);
    result.m_hitNormalInWorld = ToBt(hit.normal);
    // Bullet wants the hit as a share of the ray: a hit 0.3 m along a 0.6 m ray gives 0.5.
    result.m_distFraction = hit.distance / length;
    return hit.collider;
  }

 private:
  bool Cast(PhysicsWorld& world, const btVector3& from, const btVector3& ray, float length,
            int layers, engine::RaycastHit& hit) {
    const btVector3 to = from + ray;
    // The box is convex, so a ray with both ends inside lies wholly inside. With an end outside,
    // the short list could lack something the ray meets, so the whole world is asked.
    if (!Inside(from) || !Inside(to))
      return world.Raycast(ToGlm(from), ToGlm(ray), length, hit, layers, false, chassis_);
    // The exchange returns the old flag and sets it in one go, so the box query runs at most once
    // per Gather, and not at all if no ray is cast.
    if (!std::exchange(gathered_, true)) world.ObjectsInBox(low_, high_, nearby_);
    return world.Raycast(ToGlm(from), ToGlm(ray), length, hit, layers, false, chassis_, nearby_);
  }

  bool Inside(const btVector3& point) const {
    for (int i = 0; i < 3; ++i)
      if (point[i] < low_[i] || point[i] > high_[i]) return false;
    return true;
  }

  const Rigidbody* chassis_;
  btVector3 low_{0.0f, 0.0f, 0.0f};
  btVector3 high_{0.0f, 0.0f, 0.0f};
  bool gathered_ = false;
  std::vector<const btCollisionObject*> nearby_;
};

// Bullet's raycast vehicle that reports each step's contacts and poses to the wheels.
class WheelRig : public btRaycastVehicle {
 public:
  WheelRig(const btVehicleTuning& tuning, btRigidBody* chassis, WheelRaycaster* raycaster,
           std::vector<engine::Ref<WheelCollider>> wheels)
      : btRaycastVehicle(tuning, chassis, raycaster),
        raycaster_(raycaster),
        wheels_(std::move(wheels)) {}

  const std::vector<engine::Ref<WheelCollider>>& wheels() const { return wheels_; }

  void updateAction(btCollisionWorld* world, btScalar step) override {
    // Must come before the base update, which casts the rays against this box.
    GatherAroundRays();
    btRaycastVehicle::updateAction(world, step);
    for (int i = 0; i < getNumWheels(); ++i) {
      // A wheel that is gone is skipped, not erased, because entry i has to stay paired with
      // Bullet's wheel i.
      WheelCollider* wheel = wheels_[static_cast<std::size_t>(i)].get();
      if (!wheel) continue;
      // Updating the wheel's pose clears its contact flag, so read that first.
      const bool grounded = getWheelInfo(i).m_raycastInfo.m_isInContact;
      updateWheelTransform(i, false);
      const btTransform& pose = getWheelTransformWS(i);
      wheel->SetSimulatedState(grounded, ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
    }
  }

 private:
  // The box of every wheel's ray this step, as Bullet's vehicle will cast them: from the hard
  // point along the suspension, rest length plus radius.
  void GatherAroundRays() {
    const btTransform& chassis = getChassisWorldTransform();
    // Starts inside out, so the first point taken in sets both corners.
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 high = -low;
    for (int i = 0; i < getNumWheels(); ++i) {
      const btWheelInfo& wheel = getWheelInfo(i);
      const btVector3 from = chassis * wheel.m_chassisConnectionPointCS;
      const btVector3 along = chassis.getBasis() * wheel.m_wheelDirectionCS;
      const btVector3 to = from + along * (wheel.getSuspensionRestLength() + wheel.m_wheelsRadius);
      low.setMin(from);
      low.setMin(to);
      high.setMax(from);
      high.setMax(to);
    }
    const btVector3 slack(kRaySlack, kRaySlack, kRaySlack);
    raycaster_->Gather(low - slack, high + slack);
  }

  WheelRaycaster* raycaster_;
  std::vector<engine::Ref<WheelCollider>> wheels_;
};

// Anything not finite becomes 0, infinity included. std::clamp alone would let NaN through, since
// its comparisons with NaN are false.
float Clamped(float value, float low, float high) {
  return std::isfinite(value) ? std::clamp(value, low, high) : 0.0f;
}

}  // namespace

// Bundles one Bullet vehicle with what it was built for. Member order matters: members are
// destroyed in reverse, so the vehicle goes before the raycaster it points to, and the destructor
// body takes the action out of the world before either is freed.
struct VehicleController::Rig {
  engine::Ref<Rigidbody> body;
  btRigidBody* chassis = nullptr;
  std::unique_ptr<WheelRaycaster> raycaster;
  std::unique_ptr<WheelRig> vehicle;

  ~Rig() {
    if (auto* world = PhysicsWorld::Existing(); world && vehicle) world->RemoveAction(*vehicle);
  }

  // Both the Rigidbody and its Bullet body are compared, so a new Bullet body under the same
  // component also forces a rebuild. A wheel added, removed or reordered does too.
  bool Matches(const Rigidbody& other, const btRigidBody* otherChassis,
               const std::vector<WheelCollider*>& wheels) const {
    if (body.get() != &other || chassis != otherChassis) return false;
    const auto& own = vehicle->wheels();
    return std::equal(own.begin(), own.end(), wheels.begin(), wheels.end(),
                      [](const auto& ref, const WheelCollider* wheel) { return ref == wheel; });
  }
};

VehicleController::VehicleController() = default;

// Written by hand because the rig cannot be copied. A copy takes over settings, dents and the
// weapon reference, but starts without a rig, cached parts, creation tag or boost, and builds its
// own rig in its first usable fixed step.
VehicleController::VehicleController(const VehicleController& other)
    : Component(other),
      input(other.input),
      tuning(other.tuning),
      inputMode(other.inputMode),
      nitrous(other.nitrous),
      repairNow(other.repairNow),
      cutScenePlayed(other.cutScenePlayed),
      weapons_(other.weapons_),
      deformation_(other.deformation_) {}

// Defaulted here because deleting the rig needs the full Rig type, which the header only declares.
VehicleController::~VehicleController() = default;

void VehicleController::Awake() { creationTag_ = gameObject().tag; }

void VehicleController::OnEnable() { live.Add(this); }

void VehicleController::OnDisable() {
  live.Remove(this);
  // Takes the vehicle out of the physics world at once; the next fixed step after enabling builds
  // a new one.
  rig_.reset();
  parts_.known = false;  // switched on again under another parent, the tree may differ
  boosting_ = false;
}

void VehicleController::OnDestroy() { rig_.reset(); }

glm::vec3 VehicleController::centerOfMass() const {
  auto* body = Body();
  return body ? body->centerOfMass() : glm::vec3(0.0f);
}

void VehicleController::SetCenterOfMass(glm::vec3 local) {
  if (auto* body = Body()) body->SetCenterOfMass(local);
}

// Refills the cache when the tree version has moved on. Callers get a reference to the cache
// itself, so a refill also changes a list they still hold.
const VehicleController::Parts& VehicleController::parts() const {
  const std::uint64_t version = gameObject().treeVersion();
  if (parts_.known && parts_.treeVersion == version) return parts_;
  parts_.known = true;
  parts_.treeVersion = version;
  parts_.body = GetComponent<Rigidbody>();
  parts_.wheels.clear();
  parts_.front.clear();
  // Walked in place: the tree of a car in a fight changes often (effects switch on and off).
  gameObject().ForEachInTree(
      [this](engine::GameObject& object) {
        for (const auto& component : object.components()) {
          auto* wheel = dynamic_cast<WheelCollider*>(component.get());
          if (!wheel || !wheel->isActiveAndEnabled()) continue;
          // Both lists grow together, so front[i] always speaks of wheels[i]. A wheel at local z
          // 1.3 is front; one at exactly 0 counts as rear.
          parts_.wheels.push_back(wheel);
          parts_.front.push_back(
              transform().InverseTransformPoint(wheel->transform().position()).z > 0.0f);
        }
      },
      false);
  return parts_;
}

const std::vector<WheelCollider*>& VehicleController::wheels() const { return parts().wheels; }

float VehicleController::forwardSpeed() const {
  auto* body = Body();
  return body ? glm::dot(body->velocity(), body->rotation() * glm::vec3(0, 0, 1)) : 0.0f;
}

void VehicleController::Update() {
  if (!repairNow) return;
  repairNow = false;
  deformation_ = 0.0f;
}

void VehicleController::OnCollisionEnter(const engine::Collision& collision) {
  const float speed = glm::length(collision.relativeVelocity);
  // Hits add up to a limit of 1: a ram at 23 m/s adds (23 - 3) / 40 = 0.5, and one at 43 m/s or
  // more does full damage alone.
  if (speed > kDentSpeed)
    deformation_ = std::min(1.0f, deformation_ + (speed - kDentSpeed) / kFullDentSpeed);
}

void VehicleController::FixedUpdate() {
  auto* body = Body();
  if (!body) {
    if (!warnedNoBody_) engine::Log::Error("Vehicle '" + gameObject().name + "' has no Rigidbody");
    warnedNoBody_ = true;
    rig_.reset();
    return;
  }
  const std::vector<WheelCollider*>& current = wheels();
  const DrivingInput in = SafeInput();
  const float seconds = engine::Time::fixedDeltaTime();
  Boost(in, *body, seconds);
  if (in.throttle != 0.0f || in.steering != 0.0f) body->WakeUp();  // a parked car sleeps
  if (!EnsureRig(*body, current)) return;
  // The controls go to the WheelColliders first, because PushWheels reads them from there;
  // swapped, Bullet would drive on the previous step's values.
  SetWheelControls(in, current);
  PushWheels(*body, current, seconds);
}

// Rewrites the settings in each fixed step, so changes to tuning, suspension or centre of mass
// take effect without a new rig.
void VehicleController::PushWheels(const Rigidbody& body, const std::vector<WheelCollider*>& wheels,
                                   float seconds) {
  // The chassis frame sits at the centre of mass, which the game moves during stunts.
  const engine::Transform& frame = transform();
  const glm::quat toLocal = glm::inverse(frame.rotation());
  const float mass = body.mass();
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    const WheelCollider& wheel = *wheels[i];
    btWheelInfo& info = rig_->vehicle->getWheelInfo(static_cast<int>(i));
    // Only the rotation is undone, so the offset stays in world metres even on a scaled object.
    const glm::vec3 local = toLocal * (wheel.transform().position() - frame.position());
    // The floor keeps the divisions by radius below away from zero.
    const float radius = std::max(wheel.effectiveRadius(), 0.01f);
    info.m_chassisConnectionPointCS = ToBt(local - body.centerOfMass());
    info.m_wheelsRadius = radius;
    info.m_suspensionRestLength1 = std::max(wheel.suspensionDistance, 0.0f);
    // Travel equal to the rest length lets the spring compress fully: 0.3 m becomes 30 cm.
    info.m_maxSuspensionTravelCm = info.m_suspensionRestLength1 * 100.0f;
    // Bullet scales spring and damper by the chassis mass.
    info.m_suspensionStiffness = wheel.suspensionSpring / mass;
    info.m_wheelsDampingCompression = wheel.suspensionDamper / mass;
    info.m_wheelsDampingRelaxation = wheel.suspensionDamper / mass;
    info.m_frictionSlip = tuning.grip;
    // Caps one wheel's spring at ten times the car's weight, about 147 kN for 1500 kg, so a hard
    // landing cannot throw the car without limit.
    info.m_maxSuspensionForce = mass * 9.81f * 10.0f;
    info.m_rollInfluence = kRollInfluence;
    info.m_steering = glm::radians(wheel.steerAngle);
    // Bullet ignores the brake while the engine pushes, so a braking wheel gets no torque.
    info.m_engineForce = wheel.brakeTorque > 0.0f ? 0.0f : wheel.motorTorque / radius;
    // Bullet takes the brake as an impulse per step, unlike the engine force: 3000 N over 0.02 s
    // gives 60.
    info.m_brake = wheel.brakeTorque / radius * seconds;
  }
}

// Works on a copy and leaves the public input as written. A bad axis becomes 0 while the others
// keep their values, and the warning is logged once per controller.
DrivingInput VehicleController::SafeInput() {
  DrivingInput in = input;
  const bool finite =
      std::isfinite(in.throttle) && std::isfinite(in.brake) && std::isfinite(in.steering);
  if (!finite && !warnedBadInput_)
    engine::Log::Warning("Vehicle '" + gameObject().name +
                         "': driving input that is not a number counts as none");
  warnedBadInput_ = warnedBadInput_ || !finite;
  in.throttle = Clamped(in.throttle, -1.0f, 1.0f);
  in.brake = Clamped(in.brake, 0.0f, 1.0f);
  in.steering = Clamped(in.steering, -1.0f, 1.0f);
  return in;
}

bool VehicleController::EnsureRig(Rigidbody& body, const std::vector<WheelCollider*>& wheels) {
  // A kinematic body has no mass for the springs to carry.
  btRigidBody* chassis = body.isKinematic() ? nullptr : PhysicsWorld::Get().BulletBody(body);
  if (!chassis) {
    rig_.reset();
    return false;
  }
  if (rig_ && rig_->Matches(body, chassis, wheels)) return true;
  // The old vehicle leaves the world before the new one joins, so two never push the same chassis.
  rig_.reset();
  auto rig = std::make_unique<Rig>();
  rig->body = &body;
  rig->chassis = chassis;
  rig->raycaster = std::make_unique<WheelRaycaster>(body);
  std::vector<engine::Ref<WheelCollider>> refs(wheels.begin(), wheels.end());
  const btRaycastVehicle::btVehicleTuning defaults;
  rig->vehicle = std::make_unique<WheelRig>(defaults, chassis, rig->raycaster.get(), refs);
  // Right is x, up is y and forward is z, matching the +z forward used for speed and front wheels.
  rig->vehicle->setCoordinateSystem(0, 1, 2);
  // Added in list order to keep the index pairing. The zero connection point is a placeholder that
  // PushWheels overwrites in the same fixed step.
  for (std::size_t i = 0; i < wheels.size(); ++i)
    rig->vehicle->addWheel(btVector3(0.0f, 0.0f, 0.0f), btVector3(0.0f, -1.0f, 0.0f),
                           btVector3(-1.0f, 0.0f, 0.0f), wheels[i]->suspensionDistance,
                           wheels[i]->effectiveRadius(), defaults, parts_.front[i]);
  PhysicsWorld::Get().AddAction(body, *rig->vehicle);
  rig_ = std::move(rig);
  return true;
}

void VehicleController::SetWheelControls(const DrivingInput& in,
                                         const std::vector<WheelCollider*>& wheels) {
  const std::vector<bool>& fronts = parts_.front;
  const auto driven =
      std::count_if(fronts.begin(), fronts.end(), [this](bool front) { return IsDriven(front); });
  // Splits the engine force over the driven wheels: 6000 N on two gives 3000 N each. The minimum
  // of 1 avoids dividing by zero when none is driven.
  const float share = 1.0f / static_cast<float>(std::max<std::ptrdiff_t>(driven, 1));
  const float brakeShare = 1.0f / static_cast<float>(std::max<std::size_t>(wheels.size(), 1));
  // The absolute value applies the limit to reversing as well; 160 km/h is about 44.4 m/s.
  const bool beyondTop = std::abs(forwardSpeed()) * 3.6f >= tuning.topSpeedKmh;
  const bool coasting = in.throttle == 0.0f && in.brake == 0.0f;
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    WheelCollider* wheel = wheels[i];
    const float radius = wheel->effectiveRadius();
    const bool front = fronts[i];
    wheel->steerAngle = front ? in.steering * tuning.maxSteerAngle : 0.0f;
    wheel->motorTorque =
        IsDriven(front) && !beyondTop ? in.throttle * tuning.engineForce * share * radius : 0.0f;
    float brake = in.brake;
    // The handbrake locks the rear wheels, and since PushWheels gives a braking wheel no engine
    // force, it also cuts rear drive.
    if (in.handbrake && !front) brake = 1.0f;
    // With default tuning and four wheels this is 0.02 * 12000 / 4 = 60 N per wheel.
    if (coasting && !in.handbrake) brake = kCoastBrake;
    wheel->brakeTorque = brake * tuning.brakeForce * brakeShare * radius;
  }
}

void VehicleController::Boost(const DrivingInput& in, Rigidbody& body, float seconds) {
  boosting_ = in.boost && nitrous > 0.0f;
  if (!boosting_) return;
  body.AddRelativeForce({0.0f, 0.0f, tuning.nitrousForce});
  // At 20 per second a 0.02 s step drains 0.4, so a full tank of 100 lasts five seconds.
  nitrous = std::max(0.0f, nitrous - tuning.nitrousPerSecond * seconds);
}

bool VehicleController::IsDriven(bool front) const {
  switch (tuning.drive) {
    case DriveWheels::Front:
      return front;
    case DriveWheels::Rear:
      return !front;
    case DriveWheels::All:
      return true;
  }
  // Reached only by a value outside the enum, which then counts as all-wheel drive.
  return true;
}

}  // namespace vehicle
