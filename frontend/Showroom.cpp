/*
 * Sets up the car display for the selection screen: a camera, a turntable and one hidden model per
 * player vehicle. Build goes through the vehicle templates once, copies each one's looks onto a
 * child of the turntable and appends its name, damage, hit points and model to the screen's lists.
 * These lists and the prices share one index, so each vehicle needs an entry in all of them. Build
 * expects the lists to be empty, since it appends to them but replaces the prices.
 */
#include "frontend/Showroom.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "combat/ResetPositionOnEnable.h"
#include "combat/VehicleDamage.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/Camera.h"
#include "engine/ui/MeshRenderer.h"
#include "frontend/Turntable.h"
#include "frontend/VehicleSelection.h"
#include "gameplay/ContentEntry.h"
#include "gameplay/VehicleContent.h"

namespace game {
namespace {

// From 2.6 up and 8 back, aimed 0.4 above the origin, the view tilts down by about 15 degrees.
constexpr glm::vec3 kCameraPosition{0.0f, 2.6f, -8.0f};
constexpr glm::vec3 kCameraTarget{0.0f, 0.4f, 0.0f};

void AddCamera() {
  auto& camera = engine::GameObject::Create("showroomCamera");
  camera.tag = "MainCamera";
  camera.transform().localPosition = kCameraPosition;
  camera.transform().LookAt(kCameraTarget);
  camera.AddComponent<engine::Camera>().fieldOfView = 45.0f;
}

// What is drawn of a vehicle, without its body, driving or weapons: the parts keep their
// places, each with its mesh renderer and wheel.
void CopyLook(const engine::GameObject& from, engine::GameObject& to) {
  to.transform().localPosition = from.transform().localPosition;
  to.transform().localRotation = from.transform().localRotation;
  to.transform().localScale = from.transform().localScale;
  if (const auto* renderer = from.GetComponent<engine::MeshRenderer>()) {
    auto& copy = to.AddComponent<engine::MeshRenderer>();
    copy.mesh = renderer->mesh;
    copy.color = renderer->color;
  }
  if (const auto* wheel = from.GetComponent<engine::WheelCollider>()) {
    auto& copy = to.AddComponent<engine::WheelCollider>();
    copy.radius = wheel->radius;
    copy.suspensionDistance = wheel->suspensionDistance;
  }
  // Recursion carries the whole tree over, so a wheel nested inside another part keeps its place
  // relative to that part.
  for (const auto& child : from.children())
    CopyLook(*child, engine::GameObject::Create(child->name, &to));
}

// Starts from `count` zeros, so there is one price per template whatever the data holds. With 5
// templates and 3 entries the last two cost 0; surplus entries are ignored, and a negative price
// becomes 0.
std::vector<int> Prices(std::size_t count) {
  std::vector<int> prices(count, 0);
  static const nlohmann::json kNone = nlohmann::json::object();
  const nlohmann::json* vehicles = engine::Resources::Load("vehicles");
  const auto entries =
      ContentEntry(vehicles ? *vehicles : kNone, "vehicles").List("playerVehicles");
  for (std::size_t v = 0; v < count && v < entries.size(); ++v)
    prices[v] = std::max(0, entries[v].Integer("price", 0));
  return prices;
}

}  // namespace

void Showroom::Build(VehicleSelection& screen) {
  AddCamera();
  auto& stand = engine::GameObject::Create("turntable");
  stand.AddComponent<Turntable>();
  const auto templates = VehicleContent::PlayerVehicles(VehicleContent::MakeShared());
  screen.prices = Prices(templates.size());
  for (std::size_t v = 0; v < templates.size(); ++v) {
    const engine::GameObject* vehicle = templates[v].get();
    // A null template still takes its slot, so later indices do not shift: at index 2 it becomes
    // "Vehicle2", with zero damage and hit points and an empty model.
    const std::string name = vehicle ? vehicle->name : "Vehicle" + std::to_string(v);
    auto& model = engine::GameObject::Create("showroom_" + name, &stand);
    const auto* damage = vehicle ? vehicle->GetComponent<VehicleDamage>() : nullptr;
    screen.vehicleNames.push_back(name);
    screen.hitDamages.push_back(damage ? damage->hitDamage : 0);
    screen.hitPoints.push_back(damage ? damage->HP : 0.0f);
    // Only the children are copied, so the template root's own position and components stay out of
    // the model.
    if (vehicle)
      for (const auto& part : vehicle->children())
        CopyLook(*part, engine::GameObject::Create(part->name, &model));
    // Each car shown again starts from the front, wherever the turntable has got to.
    model.AddComponent<ResetPositionOnEnable>();
    // The models share one place on the turntable, so each starts hidden.
    model.SetActive(false);
    screen.vehicles.emplace_back(&model);
  }
}

}  // namespace game
