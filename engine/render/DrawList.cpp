/*
 * Gathers the frame's models in three passes over the scene's components: mesh renderers, wheel
 * colliders, then rigid bodies with a sphere collider. Each pass turns a world pose into a matrix
 * and appends to one list. Checks between the passes stop double drawing: a renderer directly
 * under an enabled wheel is left to the wheel pass, and a body with its own renderer is not drawn
 * again as a missile. The items hold copies, so the list keeps no pointers into the scene.
 */
#include "engine/render/DrawList.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/model/ModelLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshLibrary.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/MeshRenderer.h"

namespace engine {
namespace {

constexpr float kWheelWidth = 0.45f;  // of the diameter

glm::mat4 PoseMatrix(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
  // Read from the right: scale first, then turn, then move, so the scale follows the object's own
  // axes.
  return glm::scale(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation), scale);
}

// A stand-in box takes the size of the renderer's named physics mesh.
glm::mat4 StandInFit(const MeshRenderer& renderer) {
  const auto mesh = MeshLibrary::Find(renderer.mesh);
  if (!mesh || mesh->vertices.empty()) return glm::mat4(1.0f);
  glm::vec3 low = mesh->vertices.front(), high = low;
  for (const glm::vec3& v : mesh->vertices) {
    low = glm::min(low, v);
    high = glm::max(high, v);
  }
  // Maps -0.5..0.5 on each axis to low..high. For low (0,0,0) and high (2,1,4), the corner at 0.5
  // goes to (1,0.5,2) + 0.5 * (2,1,4), which is `high`.
  return glm::scale(glm::translate(glm::mat4(1.0f), (low + high) * 0.5f), high - low);
}

glm::mat4 ModelFit(const MeshRenderer& renderer, const std::string& model) {
  if (const auto* box = renderer.GetComponent<BoxCollider>())
    return glm::scale(glm::translate(glm::mat4(1.0f), box->center()), box->size());
  return ModelLibrary::Get(model)->standIn ? StandInFit(renderer) : glm::mat4(1.0f);
}

bool OnEnabledWheel(const MeshRenderer& renderer) {
  // Only the direct parent counts; a wheel further up does not claim the renderer.
  const GameObject* parent = renderer.gameObject().parent();
  const auto* wheel = parent ? parent->GetComponent<WheelCollider>() : nullptr;
  return wheel && wheel->enabled();
}

// Faces along the velocity; a body at rest keeps its own facing.
glm::quat HeadingOf(const Rigidbody& body, glm::quat fallback) {
  const glm::vec3 velocity = body.velocity();
  // A vector of almost no length cannot be normalised to a usable direction.
  if (glm::length(velocity) < 1e-3f) return fallback;
  const glm::vec3 direction = glm::normalize(velocity);
  // Looking straight up or down, the usual up vector would be parallel to the direction and leave
  // the roll undefined, so z takes its place.
  const glm::vec3 up = std::abs(direction.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  return glm::quatLookAtLH(direction, up);
}

}  // namespace

std::vector<DrawItem> CollectDraws() {
  std::vector<DrawItem> items;
  for (const MeshRenderer* renderer : FindObjectsOfType<MeshRenderer>()) {
    if (!renderer->enabled() || OnEnabledWheel(*renderer)) continue;
    const std::string& model = renderer->DrawnModel();
    const Transform::Pose pose = renderer->transform().WorldPose();
    const Color& c = renderer->color;
    items.push_back(
        {model,
         PoseMatrix(pose.position, pose.rotation, pose.scale) * ModelFit(*renderer, model),
         {c.r, c.g, c.b, c.a},
         renderer->castShadows});
  }
  for (const WheelCollider* wheel : FindObjectsOfType<WheelCollider>()) {
    if (!wheel->enabled()) continue;
    glm::vec3 position;
    glm::quat rotation;
    wheel->GetWorldPose(position, rotation);
    const float diameter = 2.0f * wheel->effectiveRadius();
    // Width goes along x, the axle: a radius of 0.4 gives the scale (0.36, 0.8, 0.8). Paint and
    // shadow keep DrawItem's defaults.
    items.push_back(
        {"Wheel", PoseMatrix(position, rotation, {diameter * kWheelWidth, diameter, diameter})});
  }
  for (const Rigidbody* body : FindObjectsOfType<Rigidbody>()) {
    const GameObject& object = body->gameObject();
    // A missile is recognised by what it has: a rigid body and a sphere collider, but no renderer.
    if (!object.GetComponent<SphereCollider>() || object.GetComponent<MeshRenderer>()) continue;
    const Transform::Pose pose = object.transform().WorldPose();
    items.push_back(
        {"Missile", PoseMatrix(pose.position, HeadingOf(*body, pose.rotation), glm::vec3(1.0f))});
  }
  return items;
}

}  // namespace engine
