#include "packages/vehicle/ChaseCamera.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/Time.h"

namespace vehicle {
namespace {

// The share of the remaining gap closed in `seconds`; damping 0 closes all of it.
float Closing(float damping, float seconds) {
  return damping > 0.0f ? 1.0f - std::exp(-seconds / damping) : 1.0f;
}

float HeadingOf(glm::vec3 forward) { return glm::degrees(std::atan2(forward.x, forward.z)); }

float AngleBetween(float from, float to) { return std::remainder(to - from, 360.0f); }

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
  transform().SetPosition(position);
  transform().LookAt(targetPosition);
}

}  // namespace vehicle
