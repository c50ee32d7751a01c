#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};   // points from the other collider toward this one
  float separation = 0.0f;  // negative while penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What a component's OnCollisionEnter is told about the other side. The pointers are only
// valid during the call.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // its body; null for a static collider
  GameObject* gameObject = nullptr;  // its body's object, else its own
  // The other side's velocity minus this side's, just before they met.
  glm::vec3 relativeVelocity{0.0f};
  std::vector<ContactPoint> contacts;
};

}  // namespace engine
