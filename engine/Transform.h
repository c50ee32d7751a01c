#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;
class Transform;

// A local pose field of a Transform. It reads as the glm value it holds (glm's functions and
// operators take it as one); every assignment, whole or compound, tells the transform that
// it and everything below it moved. Single parts can be read but not written (x, y, z, [i]),
// so no change slips past the cached world poses: assign the whole value instead.
template <class Value>
class LocalValue : public Value {
 public:
  LocalValue(Transform& owner, const Value& value) : Value(value), owner_(&owner) {}
  LocalValue(const LocalValue&) = delete;
  LocalValue& operator=(const LocalValue& other) { return Set(other); }
  LocalValue& operator=(const Value& value) { return Set(value); }
  template <class Other>
  LocalValue& operator+=(const Other& other) {
    return Set(static_cast<const Value&>(*this) + other);
  }
  template <class Other>
  LocalValue& operator-=(const Other& other) {
    return Set(static_cast<const Value&>(*this) - other);
  }
  template <class Other>
  LocalValue& operator*=(const Other& other) {
    return Set(static_cast<const Value&>(*this) * other);
  }
  template <class Other>
  LocalValue& operator/=(const Other& other) {
    return Set(static_cast<const Value&>(*this) / other);
  }

  const float& x = Value::x;
  const float& y = Value::y;
  const float& z = Value::z;
  float operator[](typename Value::length_type i) const { return Value::operator[](i); }

 private:
  LocalValue& Set(const Value& value);
  Transform* owner_;
};

using LocalVector = LocalValue<glm::vec3>;
using LocalRotation = LocalValue<glm::quat>;

// Position, rotation and scale of a game object, local to its parent. Forward is +z.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  LocalVector localPosition{*this, glm::vec3(0.0f)};
  LocalRotation localRotation{*this, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
  LocalVector localScale{*this, glm::vec3(1.0f)};

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  glm::mat4 localToWorldMatrix() const;
  glm::vec3 position() const { return WorldPose().position; }
  void SetPosition(glm::vec3 world);
  glm::quat rotation() const { return WorldPose().rotation; }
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

  // The world pose, the parent's composed with the local one. Scale composes per axis, as
  // with uniform scales; a skew from non-uniform scales under rotations is not represented.
  struct Pose {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
  };
  // Kept from one read to the next until this object or one above it moves or changes
  // parent, so a read of a still object does not walk up the parents.
  Pose WorldPose() const { return stale_ ? Recompute() : world_; }
  // Changes whenever the world pose is worked out anew after a move (it may not differ).
  std::uint64_t poseVersion() const {
    WorldPose();
    return version_;
  }

 private:
  template <class Value>
  friend class LocalValue;
  friend class GameObject;
  friend class Engine;
  // This object and everything below it moved: their world poses are worked out again on
  // the next read. A stale transform has only stale ones below it.
  void Moved();
  const Pose& Recompute() const;

  GameObject* owner_;
  mutable Pose world_{};
  mutable std::uint64_t version_ = 0;
  mutable bool stale_ = true;
};

template <class Value>
LocalValue<Value>& LocalValue<Value>::Set(const Value& value) {
  Value::operator=(value);
  owner_->Moved();
  return *this;
}

}  // namespace engine
