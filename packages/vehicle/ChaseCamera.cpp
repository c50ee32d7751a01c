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
// How far a camera pulled right in to the car rises over it, and how steeply it may look down
// (rise over distance aside).
constexpr float kLift = 4.0f;
constexpr float kSteepest = 3.0f;

// How upright the target stands: 1 on its wheels, 0 from on its side on (on its roof, on its
// nose or tail); in between as it tips.
float Uprightness(const engine::Transform& aim) {
  constexpr float kFullyUpright = 0.9f;
  constexpr float kTipped = 0.3f;
  const float up = std::min(aim.up().y, 1.0f - std::abs(aim.forward().y));
  return std::clamp((up - kTipped) / (kFullyUpright - kTipped), 0.0f, 1.0f);
}

// The share of `path` a sphere of `radius` from `from` travels before static scenery stops it.
float Reach(glm::vec3 from, glm::vec3 path, float radius) {
  const float length = glm::length(path);
  engine::RaycastHit hit;
  if (length < 1e-3f || !engine::Physics::SphereCastStatic(from, radius, path, length, hit))
    return 1.0f;
  return hit.distance / length;
}

}  // namespace

void ChaseCamera::LateUpdate() {
  engine::GameObject* followed = target.get();
  if (!followed && !placed_) return;
  // A target that is gone (a wrecked car) is watched where it was, from as far off as a
  // tipped one, so its flying parts stay out in front of the camera.
  if (followed) focus_ = followed->transform().position();
  const glm::vec3 targetPosition = focus_;
  // Tipped over, the nose points anywhere: the heading it had upright is kept.
  const float upright = followed ? Uprightness(followed->transform()) : 0.0f;
  const float wantedBack = distance + (tippedDistance - distance) * (1.0f - upright);
  if (!placed_) {
    yaw_ = HeadingOf(followed->transform().forward());
    back_ = wantedBack;
    y_ = targetPosition.y + height;
    placed_ = true;
  }
  const float seconds = engine::Time::deltaTime();
  if (upright > 0.0f)
    yaw_ += AngleBetween(yaw_, HeadingOf(followed->transform().forward())) *
            Closing(rotationDamping, seconds);
  // It backs off at once, so a car tipping over never fills the view, and closes in gently.
  back_ = wantedBack > back_ ? wantedBack
                             : back_ + (wantedBack - back_) * Closing(heightDamping, seconds);
  const float wantedY = targetPosition.y + height * back_ / distance;
  y_ += (wantedY - y_) * Closing(heightDamping, seconds);

  const glm::vec3 behind =
      glm::angleAxis(glm::radians(yaw_), glm::vec3(0, 1, 0)) * glm::vec3(0.0f, 0.0f, -back_);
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
  const float reach = Reach(pivot, wanted - pivot, clearance);
  if (reach >= 1.0f) return wanted;
  const glm::vec3 pulled = pivot + (wanted - pivot) * reach;
  // Pulled in close, it rises to look down over the car rather than into it, never steeper
  // than about 70 degrees. The rise is swept a touch thinner, so that the face the camera
  // rests against does not hold it down.
  const glm::vec2 aside(pulled.x - targetPosition.x, pulled.z - targetPosition.z);
  const float rise = std::min((1.0f - reach) * kLift, kSteepest * glm::length(aside));
  const glm::vec3 up(0.0f, rise, 0.0f);
  return pulled + up * Reach(pulled, up, 0.9f * clearance);
}

void ChaseCamera::Shake(float metres, float seconds) {
  if (seconds <= 0.0f || metres <= 0.0f) return;
  shakeMetres_ = std::max(metres, shakeLeft_ > 0.0f ? shakeMetres_ : 0.0f);
  shakeSeconds_ = seconds;
  shakeLeft_ = seconds;
}

}  // namespace vehicle
