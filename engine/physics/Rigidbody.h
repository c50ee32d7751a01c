#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"

namespace engine {

namespace detail {
class PhysicsWorld;
struct BodyState;
}  // namespace detail

enum class ForceMode {
  Force,           // newtons (newton metres), over the next step
  Acceleration,    // the same, mass ignored
  Impulse,         // newton seconds, at once
  VelocityChange,  // at once, mass ignored
};

// Fast bodies with a continuous mode are swept between steps so they don't pass through
// thin colliders; the speculative mode starts sweeping at half the speed.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousSpeculative };

// Interpolate moves the object every frame between the last two physics poses.
enum class RigidbodyInterpolation { None, Interpolate };

// Puts its object under physics: each step the body moves by gravity, forces and contacts
// and its pose is written into the object's transform. Setting the transform teleports it;
// a kinematic body follows its transform and pushes dynamic ones. Its shape is made of the
// colliders on its object and children.
class Rigidbody final : public Component {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  // Radians per second; faster spins are clamped after every step.
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float radiansPerSecond);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  RigidbodyInterpolation interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation interpolation);
  CollisionDetectionMode collisionDetectionMode() const { return collisionDetectionMode_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);
  // In the object's frame (unscaled); gravity and forces act there.
  glm::vec3 centerOfMass() const { return centerOfMass_; }
  void SetCenterOfMass(glm::vec3 local);
  glm::vec3 worldCenterOfMass() const;

  glm::vec3 velocity() const;
  void SetVelocity(glm::vec3 velocity);
  glm::vec3 angularVelocity() const;  // world axes, radians per second
  void SetAngularVelocity(glm::vec3 velocity);
  // The object's pose as the last physics step left it.
  glm::vec3 position() const;
  glm::quat rotation() const;

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(glm::vec3 force, glm::vec3 worldPosition,
                          ForceMode mode = ForceMode::Force);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  friend class detail::PhysicsWorld;
  // The body once it is in the world, changes made this frame applied; else null.
  detail::BodyState* LiveState() const;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = 7.0f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
  glm::vec3 centerOfMass_{0.0f};
  // Held until the body exists.
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  detail::BodyState* state_ = nullptr;
};

}  // namespace engine
