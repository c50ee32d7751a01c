#include "packages/vehicle/ChaseCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Time.h"
#include "engine/physics/Physics.h"

namespace vehicle {
namespace {

// The share of the remaining gap closed in `seconds`; damping 0 closes all of it.
float Closing(float damping, float seconds) {
  return damping > 0.0f ? 1.0f - std::exp(-seconds / damping) : 1.0f;
}

float HeadingOf(glm::vec3 forward) { return glm::degrees(std::atan2(forward.x, forward.z)); }

float AngleBetween(float from, float to) { return std::remainder(to - from, 360.0f); }

// Where the view is cleared from: inside the car's body, above the ground it stands on.
constexpr float kPivotHeight = 1.0f;

}  // namespace

void ChaseCamera::LateUpdate() {
  engine::GameObject* followed = target.get();
  if (!followed) return;
  const engine::Transform& aim = followed->transform();
  const glm::vec3 targetPosition = aim.position();
  const float wantedYaw = HeadingOf(aim.forward());
  const float wantedY = targetPosition.y + height;
  if (!placed_) {
    yaw_ = wantedYaw;
    y_ = wantedY;
    placed_ = true;
  }
  const float seconds = engine::Time::deltaTime();
  yaw_ += AngleBetween(yaw_, wantedYaw) * Closing(rotationDamping, seconds);
  y_ += (wantedY - y_) * Closing(heightDamping, seconds);

  const glm::vec3 behind =
      glm::angleAxis(glm::radians(yaw_), glm::vec3(0, 1, 0)) * glm::vec3(0.0f, 0.0f, -distance);
  glm::vec3 position = targetPosition + behind;
  position.y = y_;
  position = Unblocked(targetPosition, position);
  transform().SetPosition(position);
  transform().LookAt(targetPosition);
  if (shakeLeft_ <= 0.0f) return;
  shakeLeft_ = std::max(0.0f, shakeLeft_ - seconds);
  // Two fast, unrelated wobbles; the same time gives the same jolt.
  const float t = engine::Time::time();
  const float fade = shakeMetres_ * shakeLeft_ / shakeSeconds_;
  transform().SetPosition(position + fade * (std::sin(t * 53.0f) * transform().right() +
                                             std::sin(t * 41.0f + 1.3f) * transform().up()));
}

glm::vec3 ChaseCamera::Unblocked(glm::vec3 targetPosition, glm::vec3 wanted) const {
  const glm::vec3 pivot = targetPosition + glm::vec3(0.0f, kPivotHeight, 0.0f);
  const glm::vec3 path = wanted - pivot;
  const float length = glm::length(path);
  engine::RaycastHit hit;
  if (length < 1e-3f || !engine::Physics::SphereCastStatic(pivot, clearance, path, length, hit))
    return wanted;
  return pivot + path * (hit.distance / length);
}

void ChaseCamera::Shake(float metres, float seconds) {
  if (seconds <= 0.0f || metres <= 0.0f) return;
  shakeMetres_ = std::max(metres, shakeLeft_ > 0.0f ? shakeMetres_ : 0.0f);
  shakeSeconds_ = seconds;
  shakeLeft_ = seconds;
}

}  // namespace vehicle
