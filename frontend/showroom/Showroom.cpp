#include "frontend/showroom/Showroom.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "combat/vehicle/ResetPositionOnEnable.h"
#include "combat/vehicle/VehicleDamage.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/Camera.h"
#include "engine/ui/MeshRenderer.h"
#include "frontend/menu/VehicleSelection.h"
#include "frontend/showroom/ShowroomFraming.h"
#include "frontend/showroom/Turntable.h"
#include "gameplay/content/VehicleContent.h"
#include "ui/ContentEntry.h"

namespace game {
namespace {

template <class T>
engine::Ref<engine::GameObject> ObjectOf(const engine::Ref<T>& widget) {
  T* shown = widget.get();
  return shown ? engine::Ref<engine::GameObject>(&shown->gameObject()) : nullptr;
}

// The camera frames the car between the screen's widgets: the statistics, the coins and the
// back arrow on its left, the forward arrow and buy / select on its right, the thumbnails
// below and the car's name above.
void AddCamera(VehicleSelection& screen, engine::GameObject& stand) {
  auto& camera = engine::GameObject::Create("showroomCamera");
  camera.tag = "MainCamera";
  camera.AddComponent<engine::Camera>().fieldOfView = 45.0f;
  auto& framing = camera.AddComponent<ShowroomFraming>();
  framing.screen = &screen;
  framing.stand = &stand;
  framing.leftOf = {screen.prevButton, ObjectOf(screen.raceFillBar), ObjectOf(screen.brakeFillBar),
                    ObjectOf(screen.handlingFillBar), ObjectOf(screen.coinsText)};
  framing.rightOf = {screen.nextButton, screen.buyButton, screen.selectButton};
  framing.below = screen.monsterTruckButtons;
  framing.above = {ObjectOf(screen.vehicleNameText)};
}

// What is drawn of a vehicle, without its body, driving or weapons: the parts keep their
// places, each with its mesh renderer (the model it names too) and wheel, and what the car
// keeps switched off (the shield bubble) stays off.
void CopyLook(const engine::GameObject& from, engine::GameObject& to) {
  to.SetActive(from.activeSelf());
  to.transform().localPosition = from.transform().localPosition;
  to.transform().localRotation = from.transform().localRotation;
  to.transform().localScale = from.transform().localScale;
  if (const auto* renderer = from.GetComponent<engine::MeshRenderer>()) {
    auto& copy = to.AddComponent<engine::MeshRenderer>();
    copy.mesh = renderer->mesh;
    copy.model = renderer->model;
    copy.color = renderer->color;
    copy.castShadows = renderer->castShadows;
  }
  if (const auto* wheel = from.GetComponent<engine::WheelCollider>()) {
    auto& copy = to.AddComponent<engine::WheelCollider>();
    copy.radius = wheel->radius;
    copy.suspensionDistance = wheel->suspensionDistance;
  }
  for (const auto& child : from.children())
    CopyLook(*child, engine::GameObject::Create(child->name, &to));
}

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
  auto& stand = engine::GameObject::Create("turntable");
  stand.AddComponent<Turntable>();
  AddCamera(screen, stand);
  const auto templates = VehicleContent::PlayerVehicles(VehicleContent::MakeShared());
  screen.prices = Prices(templates.size());
  for (std::size_t v = 0; v < templates.size(); ++v) {
    const engine::GameObject* vehicle = templates[v].get();
    const std::string name = vehicle ? vehicle->name : "Vehicle" + std::to_string(v);
    auto& model = engine::GameObject::Create("showroom_" + name, &stand);
    const auto* damage = vehicle ? vehicle->GetComponent<VehicleDamage>() : nullptr;
    screen.vehicleNames.push_back(name);
    screen.hitDamages.push_back(damage ? damage->hitDamage : 0);
    screen.hitPoints.push_back(damage ? damage->HP : 0.0f);
    if (vehicle)
      for (const auto& part : vehicle->children())
        CopyLook(*part, engine::GameObject::Create(part->name, &model));
    // Each car shown again starts from the front, wherever the turntable has got to.
    model.AddComponent<ResetPositionOnEnable>();
    model.SetActive(false);
    screen.vehicles.emplace_back(&model);
  }
}

}  // namespace game
