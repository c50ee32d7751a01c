/*
 * Moves a vehicle to the nearest point of the navigation mesh, stands it level and clears its
 * motion. The steps depend on each other: the mesh gives the spot, then a ray finds the ground
 * height under that spot, and only then is the vehicle turned and moved. Where a lookup finds
 * nothing, the position or height it was given is kept. Nothing is stored between calls.
 */
#include "combat/vehicle/VehicleReset.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/GameDebugExtensions.h"
#include "packages/weapons/Ownership.h"

namespace game {
namespace {

constexpr float kSearchRadius = 20.0f;
constexpr float kArenaReach = 2000.0f;
constexpr float kOffArena = 15.0f;
constexpr float kProbeHeight = 20.0f;
constexpr float kProbeLength = 60.0f;
constexpr float kLift = 1.0f;
constexpr float kSkip = 0.05f;
constexpr int kMaxSkips = 8;

// A car thrown clear of the arena comes back to the nearest drivable ground, however far.
glm::vec3 SafeSpot(glm::vec3 near) {
  engine::NavMeshHit hit;
  for (const float radius : {kSearchRadius, kArenaReach})
    if (engine::NavMesh::SamplePosition(near, radius, hit)) return hit.position;
  return near;
}

// The ground under a point, looking past the vehicle's own colliders.
float GroundHeight(glm::vec3 at, const engine::GameObject& vehicle) {
  const glm::vec3 down{0.0f, -1.0f, 0.0f};
  // The ray starts 20 above the point and reaches 40 below it: for a point at height 5 it runs
  // from 25 down to -35.
  glm::vec3 from = at + glm::vec3(0.0f, kProbeHeight, 0.0f);
  engine::RaycastHit hit;
  for (int skip = 0; skip <= kMaxSkips; ++skip) {
    if (!engine::Physics::Raycast(from, down, kProbeLength, hit)) return at.y;
    if (!weapons::BelongsTo(hit.collider->gameObject(), &vehicle)) return hit.point.y;
    // Restarting just under the surface hit keeps the next ray from meeting it again. After nine
    // rays that all end on the vehicle, the given height stands.
    from = hit.point + down * kSkip;
  }
  return at.y;
}

}  // namespace

bool OffTheDrivableGround(glm::vec3 position) {
  engine::NavMeshHit ground;
  return !engine::NavMesh::SamplePosition(position, kOffArena, ground);
}

glm::quat Upright(glm::quat rotation) {
  glm::vec3 nose = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  // Nose straight up or down: the roof says where it was going.
  if (std::hypot(nose.x, nose.z) < 0.1f) nose = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
  // Only the yaw is kept: a nose along +x gives atan2(1, 0), a quarter turn about the up axis.
  return glm::angleAxis(std::atan2(nose.x, nose.z), glm::vec3(0.0f, 1.0f, 0.0f));
}

void PlaceOnWheels(engine::GameObject& vehicle) {
  glm::vec3 spot = SafeSpot(vehicle.transform().position());
  spot.y = GroundHeight(spot, vehicle) + kLift;
  vehicle.transform().SetRotation(Upright(vehicle.transform().rotation()));
  vehicle.transform().SetPosition(spot);
  if (auto* body = vehicle.GetComponent<engine::Rigidbody>()) {
    // Speed left over from the tumble would carry the car off its new spot.
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
  GameDebugExtensions::Log("'" + vehicle.name + "' set back on its wheels at (" +
                               std::to_string(static_cast<int>(spot.x)) + ", " +
                               std::to_string(static_cast<int>(spot.z)) + ")",
                           true);
}

}  // namespace game
