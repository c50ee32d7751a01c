/*
 * Links a body's settings and motion calls to the Bullet body that PhysicsWorld keeps for it. The
 * link is state_: while it is null, setters only store their values and velocities wait in fields.
 * Once it is set, velocities go straight to the Bullet body, while settings such as mass or
 * gravity queue a change with the world. Forces, torques and Sleep go through LiveState, which
 * first brings a waiting body into the world, and they skip kinematic bodies. Update shows
 * interpolated objects between the last two step poses without moving the body itself.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

using detail::ToBt;
using detail::ToGlm;

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Refuses values that would poison the simulation.
bool Accept(bool ok, const Rigidbody& body, const char* what) {
  if (!ok)
    Log::Error(std::string("Rigidbody of '") + body.gameObject().name + "': refused " + what);
  return ok;
}

// Bullet keeps the inverse inertia as a diagonal in the body's own axes. Each entry is inverted
// (0.5 becomes 2) and the diagonal D is turned into world axes as R * D * R transposed. An inverse
// of zero means torque can't spin that axis; it stays zero, which also avoids a division by zero.
btMatrix3x3 WorldInertia(const btRigidBody& body) {
  const btVector3& inverse = body.getInvInertiaDiagLocal();
  const auto invert = [](btScalar v) { return v > 0.0f ? 1.0f / v : 0.0f; };
  const btMatrix3x3& basis = body.getWorldTransform().getBasis();
  return basis.scaled(btVector3(invert(inverse.x()), invert(inverse.y()), invert(inverse.z()))) *
         basis.transpose();
}

}  // namespace

// state_ is not copied and starts null: the copy needs a body of its own, since two components
// sharing one BodyState would steer the same Bullet body.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      maxAngularVelocity_(other.maxAngularVelocity_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      interpolation_(other.interpolation_),
      collisionDetectionMode_(other.collisionDetectionMode_),
      centerOfMass_(other.centerOfMass_),
      velocity_(other.velocity_),
      angularVelocity_(other.angularVelocity_) {}

Rigidbody::~Rigidbody() {
  // Existing is used because Get would create a world only to forget a body in it. OnDestroy may
  // have called Forget already, so Forget must accept the same component twice.
  if (auto* world = detail::PhysicsWorld::Existing()) world->Forget(*this);
}

void Rigidbody::OnEnable() { detail::PhysicsWorld::Get().Join(*this); }

void Rigidbody::OnDisable() {
  // Disabling queues a change and does not call Forget, so the component can be enabled again
  // later.
  if (state_) detail::PhysicsWorld::Get().Changed(*this);
}

void Rigidbody::OnDestroy() {
  if (state_) detail::PhysicsWorld::Get().Forget(*this);
}

void Rigidbody::Update() {
  if (interpolation_ != RigidbodyInterpolation::Interpolate || !state_ || !state_->inWorld ||
      state_->kinematic)
    return;
  const TimeState& time = Engine::Current().time();
  // With 0.005 s in the accumulator and a 0.02 s step, alpha is 0.25: a quarter of the way from
  // the previous pose to the current one. The object is thus shown up to one step behind its body.
  const float alpha = glm::clamp(
      static_cast<float>(time.accumulator / static_cast<double>(time.fixedDeltaTime)), 0.0f, 1.0f);
  transform().SetPosition(glm::mix(state_->previousPosition, state_->currentPosition, alpha));
  transform().SetRotation(glm::slerp(state_->previousRotation, state_->currentRotation, alpha));
  // Not a teleport: the body stays where the last step put it.
  state_->written.Take(transform());
}

// ---- settings ----

void Rigidbody::SetMass(float mass) {
  // Zero is refused too, because Bullet treats a body of zero mass as static.
  if (!Accept(std::isfinite(mass) && mass > 0.0f, *this, "a mass that is not positive")) return;
  mass_ = mass;
  if (state_) detail::PhysicsWorld::Get().Changed(*this);
}

void Rigidbody::SetDrag(float drag) {
  if (Accept(std::isfinite(drag) && drag >= 0.0f, *this, "a negative drag")) drag_ = drag;
}

void Rigidbody::SetAngularDrag(float drag) {
  if (Accept(std::isfinite(drag) && drag >= 0.0f, *this, "a negative angular drag"))
    angularDrag_ = drag;
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
  if (Accept(std::isfinite(radiansPerSecond) && radiansPerSecond >= 0.0f, *this,
             "a negative maximum angular velocity"))
    maxAngularVelocity_ = radiansPerSecond;
}

void Rigidbody::SetUseGravity(bool use) {
  if (useGravity_ == use) return;
  useGravity_ = use;
  if (state_) detail::PhysicsWorld::Get().Changed(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  if (state_) detail::PhysicsWorld::Get().Changed(*this);
}

void Rigidbody::SetInterpolation(RigidbodyInterpolation interpolation) {
  // Update reads this field every frame, so no change is queued.
  interpolation_ = interpolation;
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  if (collisionDetectionMode_ == mode) return;
  collisionDetectionMode_ = mode;
  if (state_) detail::PhysicsWorld::Get().Changed(*this);
}

void Rigidbody::SetCenterOfMass(glm::vec3 local) {
  if (!Accept(Finite(local), *this, "a centre of mass that is not a number")) return;
  if (centerOfMass_ == local) return;
  centerOfMass_ = local;
  if (state_) detail::PhysicsWorld::Get().Changed(*this);
}

// The local centre is rotated but not scaled: at position (0, 1, 0), turned 90 degrees about y, a
// centre of (0, 0, 1) ends up at (1, 1, 0).
glm::vec3 Rigidbody::worldCenterOfMass() const { return position() + rotation() * centerOfMass_; }

// ---- motion ----

glm::vec3 Rigidbody::velocity() const {
  return state_ ? ToGlm(state_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
  if (!Accept(Finite(velocity), *this, "a velocity that is not a number")) return;
  if (!state_) {
    velocity_ = velocity;
    return;
  }
  state_->body->setLinearVelocity(ToBt(velocity));
  // Setting a velocity does not wake a Bullet body; without this a sleeping one would stay where
  // it is.
  state_->body->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
  return state_ ? ToGlm(state_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(glm::vec3 velocity) {
  if (!Accept(Finite(velocity), *this, "an angular velocity that is not a number")) return;
  if (!state_) {
    angularVelocity_ = velocity;
    return;
  }
  state_->body->setAngularVelocity(ToBt(velocity));
  state_->body->activate(true);
}

glm::vec3 Rigidbody::position() const {
  // A kinematic body follows its transform, so the transform is the truth. For a dynamic body the
  // transform may hold a blended pose from Update, so the last step's pose is returned instead.
  if (!state_ || !state_->inWorld || state_->kinematic) return transform().position();
  return state_->currentPosition;
}

glm::quat Rigidbody::rotation() const {
  if (!state_ || !state_->inWorld || state_->kinematic) return transform().rotation();
  return state_->currentRotation;
}

detail::BodyState* Rigidbody::LiveState() const {
  if (!state_) return nullptr;
  // A body enabled this frame may still be waiting to be added. Both conditions are tested again
  // afterwards, because a flush need not put the body in the world.
  if (!state_->inWorld) detail::PhysicsWorld::Get().Flush();
  return state_ && state_->inWorld ? state_ : nullptr;
}

void Rigidbody::Sleep() {
  detail::BodyState* state = LiveState();
  if (!state || state->kinematic) return;
  btRigidBody& body = *state->body;
  // If the velocities were kept, the body would resume its old motion on waking.
  body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
  body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
  body.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (state_) state_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  return state_ && state_->body->getActivationState() == ISLAND_SLEEPING;
}

// ---- forces ----

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
  AddForceAtPosition(force, worldCenterOfMass(), mode);
}

void Rigidbody::AddRelativeForce(glm::vec3 force, ForceMode mode) {
  AddForce(rotation() * force, mode);
}

void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 worldPosition, ForceMode mode) {
  // AddForce and AddRelativeForce end up here, so this check covers their input as well.
  if (!Accept(Finite(force) && Finite(worldPosition), *this, "a force that is not a number"))
    return;
  detail::BodyState* state = LiveState();
  if (!state || state->kinematic) return;
  btRigidBody& body = *state->body;
  // Bullet wants the point relative to the centre of mass, in world axes. A zero arm gives a push
  // without spin.
  const btVector3 arm = ToBt(worldPosition) - body.getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      body.applyForce(ToBt(force), arm);
      break;
    case ForceMode::Acceleration:
      // Bullet divides by the mass, so multiplying first cancels it: an acceleration of 2 on a
      // mass of 4 is applied as a force of 8.
      body.applyForce(ToBt(force * mass_), arm);
      break;
    case ForceMode::Impulse:
      body.applyImpulse(ToBt(force), arm);
      break;
    case ForceMode::VelocityChange:
      body.applyImpulse(ToBt(force * mass_), arm);
      break;
  }
  body.activate(true);
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
  if (!Accept(Finite(torque), *this, "a torque that is not a number")) return;
  detail::BodyState* state = LiveState();
  if (!state || state->kinematic) return;
  btRigidBody& body = *state->body;
  switch (mode) {
    case ForceMode::Force:
      body.applyTorque(ToBt(torque));
      break;
    case ForceMode::Acceleration:
      // The same cancelling for spin, but inertia differs per axis, so it takes a matrix in world
      // axes, matching the torque.
      body.applyTorque(WorldInertia(body) * ToBt(torque));
      break;
    case ForceMode::Impulse:
      body.applyTorqueImpulse(ToBt(torque));
      break;
    case ForceMode::VelocityChange:
      // Added straight to the spin, so inertia plays no part.
      body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque));
      break;
  }
  body.activate(true);
}

void Rigidbody::AddRelativeTorque(glm::vec3 torque, ForceMode mode) {
  AddTorque(rotation() * torque, mode);
}

}  // namespace engine
