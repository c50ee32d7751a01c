#include "engine/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

void Transform::Moved() {
  if (stale_) return;
  stale_ = true;
  for (const auto& child : owner_->children()) child->transform().Moved();
}

const Transform::Pose& Transform::Recompute() const {
  // The parent's pose is brought up to date first, so that a fresh pose never sits below a
  // stale one. This pose is still composed from the leaf up: the same float operations in
  // the same order as an uncached walk, so that runs stay the same to the last bit.
  if (const Transform* p = parent()) p->WorldPose();
  Pose pose{localPosition, localRotation, localScale};
  for (const Transform* p = parent(); p; p = p->parent()) {
    pose.position = p->localPosition + p->localRotation * (p->localScale * pose.position);
    pose.rotation = p->localRotation * pose.rotation;
    pose.scale = p->localScale * pose.scale;
  }
  world_ = pose;
  stale_ = false;
  ++version_;
  return world_;
}

// Translation times rotation times scale, written out: the products of the unit and zero
// entries change nothing, so the numbers are those of the full multiplication.
glm::mat4 Transform::localToWorldMatrix() const {
  const Pose pose = WorldPose();
  const glm::mat3 turn = glm::mat3_cast(pose.rotation);
  return glm::mat4(glm::vec4(turn[0] * pose.scale.x, 0.0f), glm::vec4(turn[1] * pose.scale.y, 0.0f),
                   glm::vec4(turn[2] * pose.scale.z, 0.0f), glm::vec4(pose.position, 1.0f));
}

void Transform::SetPosition(glm::vec3 world) {
  const Transform* p = parent();
  localPosition = p ? p->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(glm::quat world) {
  const Transform* p = parent();
  localRotation = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

glm::quat Transform::Euler(glm::vec3 degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::ToEuler(glm::quat q) {
  // Inverse of Euler(): yaw (y), then pitch (x), then roll (z).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float sinPitch = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float pitch = std::asin(sinPitch);
  float yaw;
  float roll;
  if (std::abs(sinPitch) < 0.9999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0.0f;
  }
  auto wrap = [](float deg) { return deg < 0.0f ? deg + 360.0f : deg; };
  return {wrap(glm::degrees(pitch)), wrap(glm::degrees(yaw)), wrap(glm::degrees(roll))};
}

glm::vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(Euler(degrees)); }
glm::vec3 Transform::localEulerAngles() const { return ToEuler(localRotation); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { localRotation = Euler(degrees); }

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  const Pose pose = WorldPose();
  return pose.position + pose.rotation * (pose.scale * local);
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  const Pose pose = WorldPose();
  return (glm::inverse(pose.rotation) * (world - pose.position)) / pose.scale;
}

void Transform::Rotate(glm::vec3 eulerDegrees) {
  localRotation = glm::normalize(localRotation * Euler(eulerDegrees));
}

void Transform::LookAt(glm::vec3 worldTarget, glm::vec3 worldUp) {
  const glm::vec3 direction = worldTarget - position();
  if (glm::length(direction) < 1e-6f) return;
  SetRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

}  // namespace engine
