#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;

// Position, rotation and scale of a game object, local to its parent. Forward is +z.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  glm::mat4 localToWorldMatrix() const;
  glm::vec3 position() const;
  void SetPosition(glm::vec3 world);
  glm::quat rotation() const;
  void SetRotation(glm::quat world);
  // Euler angles in degrees, applied z, x, then y.
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(glm::vec3 degrees);
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(glm::vec3 degrees);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;
  glm::vec3 TransformDirection(glm::vec3 local) const { return rotation() * local; }
  glm::vec3 InverseTransformDirection(glm::vec3 world) const {
    return glm::inverse(rotation()) * world;
  }
  void Translate(glm::vec3 world) { SetPosition(position() + world); }
  void Rotate(glm::vec3 eulerDegrees);  // in local space
  void LookAt(glm::vec3 worldTarget, glm::vec3 worldUp = {0, 1, 0});

  static glm::quat Euler(glm::vec3 degrees);
  static glm::vec3 ToEuler(glm::quat rotation);

  // The world pose in one walk up the parents. Scale composes per axis, as with uniform
  // scales; a skew from non-uniform scales under rotations is not represented.
  struct Pose {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
  };
  Pose WorldPose() const;

 private:
  GameObject* owner_;
};

}  // namespace engine
