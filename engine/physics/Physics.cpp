/*
 * Fronts the physics world for game code. Queries first check that an engine is running and then
 * go to the world, while the layer matrix lives here as one 32-bit row per layer. Changing the
 * matrix updates both rows of a pair and tells the world if it exists, so layers can be set up
 * before there is one.
 */
#include "engine/physics/Physics.h"

#include <array>
#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Static.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Bit b of row a set: layers a and b pass through each other.
Static<std::array<std::uint32_t, Physics::LayerCount>> ignoredLayers;

bool IsLayer(int layer) { return layer >= 0 && layer < Physics::LayerCount; }

bool HasEngine(const char* query) {
  if (Engine::HasCurrent()) return true;
  Log::Error(std::string("Physics.") + query + " needs a running engine");
  return false;
}

}  // namespace

namespace detail {

// Turns a layer outside 0 to 31 into layer 0, so the result can index the matrix.
int ValidLayer(int layer) { return IsLayer(layer) ? layer : 0; }

// Both layers must already be in range, since they are used unchecked as an index and a shift.
bool LayersCollide(int layer1, int layer2) {
  return (ignoredLayers.get()[static_cast<std::size_t>(layer1)] & (1u << layer2)) == 0;
}

// Inverts the ignore row into a mask: an empty row gives -1, the same as AllLayers, and ignoring
// layer 3 clears only bit 3.
int LayersCollidingWith(int layer) {
  return static_cast<int>(~ignoredLayers.get()[static_cast<std::size_t>(ValidLayer(layer))]);
}

}  // namespace detail

Rigidbody* RaycastHit::rigidbody() const {
  // Looked up at the time of the call, so enabling or disabling a body after the query can change
  // the answer.
  return collider ? collider->attachedRigidbody() : nullptr;
}

glm::vec3 Physics::gravity() { return {0.0f, -9.81f, 0.0f}; }

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                      int layerMask, bool includeTriggers) {
  // Without an engine the query logs an error and reports no hit, leaving the hit argument
  // untouched.
  if (!HasEngine("Raycast")) return false;
  return detail::PhysicsWorld::Get().Raycast(origin, direction, maxDistance, hit, layerMask,
                                             includeTriggers);
}

bool Physics::SphereCastStatic(glm::vec3 origin, float radius, glm::vec3 direction,
                               float maxDistance, RaycastHit& hit, int layerMask) {
  if (!HasEngine("SphereCastStatic")) return false;
  return detail::PhysicsWorld::Get().SphereCastStatic(origin, radius, direction, maxDistance, hit,
                                                      layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(glm::vec3 center, float radius, int layerMask,
                                              bool includeTriggers) {
  std::vector<Collider*> found;
  OverlapSphere(center, radius, found, layerMask, includeTriggers);
  return found;
}

void Physics::OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& found,
                            int layerMask, bool includeTriggers) {
  // Returns with the caller's list as it was; earlier entries are not cleared.
  if (!HasEngine("OverlapSphere")) return;
  detail::PhysicsWorld::Get().OverlapSphere(center, radius, found, layerMask, includeTriggers);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!IsLayer(layer1) || !IsLayer(layer2)) {
    Log::Error("Physics.IgnoreLayerCollision: layers must be 0 to 31, not " +
               std::to_string(layer1) + " and " + std::to_string(layer2));
    return;
  }
  auto& rows = ignoredLayers.get();
  // Written for both orders to keep the matrix symmetric: ignoring 2 and 5 sets bit 5 in row 2 and
  // bit 2 in row 5. Equal layers just set the same bit twice.
  const auto set = [&](int row, int column) {
    auto& bits = rows[static_cast<std::size_t>(row)];
    bits = ignore ? bits | (1u << column) : bits & ~(1u << column);
  };
  set(layer1, layer2);
  set(layer2, layer1);
  if (auto* world = detail::PhysicsWorld::Existing()) world->LayerMatrixChanged();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  // An invalid layer counts as not ignored, without the error that the setter logs.
  if (!IsLayer(layer1) || !IsLayer(layer2)) return false;
  return !detail::LayersCollide(layer1, layer2);
}

}  // namespace engine
