#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;

  Rigidbody* rigidbody() const;
};

// Queries and settings of the running engine's physics world. Queries see bodies where the
// last physics step left them, and colliders added since.
class Physics {
 public:
  static constexpr int AllLayers = -1;
  static constexpr int LayerCount = 32;

  static glm::vec3 gravity();

  // The closest non-trigger collider (any collider with includeTriggers) on a layer in
  // layerMask along the ray, within maxDistance.
  static bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                      int layerMask = AllLayers, bool includeTriggers = false);
  // The first static collider (one without a body: ground, walls, ramps, props) on a layer in
  // layerMask that a sphere of `radius` meets moving from origin along direction, within
  // maxDistance; hit.distance is how far its centre got. Triggers never stop it, nor does a
  // collider the sphere starts inside.
  static bool SphereCastStatic(glm::vec3 origin, float radius, glm::vec3 direction,
                               float maxDistance, RaycastHit& hit, int layerMask = AllLayers);
  // The colliders on a layer in layerMask touching the sphere, each once.
  static std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius,
                                              int layerMask = AllLayers,
                                              bool includeTriggers = false);
  // The same colliders added to the end of found, which keeps its room between calls.
  static void OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& found,
                            int layerMask = AllLayers, bool includeTriggers = false);

  // The layer collision matrix: colliders on two ignored layers pass through each other. A
  // body's own colliders count with the layer of the body's object.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace engine
