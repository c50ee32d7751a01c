#include "frontend/showroom/Showroom.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "combat/vehicle/ResetPositionOnEnable.h"
#include "combat/vehicle/VehicleDamage.h"
#include "engine/GameObject.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/Camera.h"
#include "engine/ui/MeshRenderer.h"
#include "engine/ui/RenderSettings.h"
#include "frontend/menu/VehicleSelection.h"
#include "frontend/showroom/ShowroomCar.h"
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
  const auto entries = ContentEntry::Resource("vehicles").List("playerVehicles");
  for (std::size_t v = 0; v < count && v < entries.size(); ++v)
    prices[v] = std::max(0, entries[v].Integer("price", 0));
  return prices;
}

// A corner of a workshop yard at dusk round the turntable: a floor, walls and the odd piece of
// kit, drawn only. The menu's light is its own, whatever arena was played last.
void AddStage() {
  engine::RenderSettings& air = engine::RenderSettings::Current();
  air = engine::RenderSettings{};
  air.skyZenith = {0.12f, 0.2f, 0.38f};
  air.skyHorizon = {0.85f, 0.55f, 0.35f};
  air.skyAmbient = {0.42f, 0.42f, 0.5f};
  air.groundAmbient = {0.3f, 0.24f, 0.2f};
  air.sunColour = {1.3f, 1.0f, 0.75f};
  air.toSun = {-0.55f, 0.5f, -0.65f};
  air.fogStart = 60.0f;
  air.fogEnd = 300.0f;
  struct Piece {
    const char* model;
    glm::vec3 at, size, colour;
    float yaw;
  };
  const Piece pieces[] = {
      {"Cube", {0.0f, -0.1f, 4.0f}, {44.0f, 0.2f, 34.0f}, {0.55f, 0.55f, 0.56f}, 0.0f},
      {"Wall_Concrete", {0.0f, 3.0f, 11.0f}, {30.0f, 6.0f, 0.6f}, {0.62f, 0.6f, 0.56f}, 0.0f},
      {"Wall_Concrete", {11.0f, 3.0f, 3.0f}, {0.6f, 6.0f, 16.0f}, {0.62f, 0.6f, 0.56f}, 0.0f},
      {"Container", {-7.5f, 1.4f, 8.2f}, {2.8f, 2.8f, 7.5f}, {0.2f, 0.35f, 0.6f}, 90.0f},
      {"Crate", {6.5f, 0.6f, 8.0f}, {1.2f, 1.2f, 1.2f}, {0.55f, 0.4f, 0.25f}, 10.0f},
      {"Crate", {7.6f, 0.6f, 7.2f}, {1.2f, 1.2f, 1.2f}, {0.55f, 0.4f, 0.25f}, 35.0f},
      {"Crate", {7.0f, 1.8f, 7.7f}, {1.2f, 1.2f, 1.2f}, {0.55f, 0.4f, 0.25f}, 20.0f},
      {"Barrel_Rust", {9.0f, 0.6f, 5.0f}, {0.9f, 1.2f, 0.9f}, {0.6f, 0.3f, 0.15f}, 0.0f},
      {"Barrel_Rust", {9.6f, 0.6f, 6.2f}, {0.9f, 1.2f, 0.9f}, {0.25f, 0.4f, 0.5f}, 0.0f},
      {"Ramp_Steel", {-6.5f, 0.5f, 1.0f}, {3.5f, 1.0f, 4.0f}, {0.5f, 0.5f, 0.52f}, 70.0f},
      {"Bollard", {4.0f, 0.45f, -3.0f}, {0.5f, 0.9f, 0.5f}, {0.9f, 0.75f, 0.1f}, 0.0f},
      {"Bollard", {-4.0f, 0.45f, -3.0f}, {0.5f, 0.9f, 0.5f}, {0.9f, 0.75f, 0.1f}, 0.0f},
  };
  auto& stage = engine::GameObject::Create("showroomStage");
  for (const Piece& piece : pieces) {
    auto& object = engine::GameObject::Create(piece.model, &stage);
    object.transform().localPosition = piece.at;
    object.transform().localScale = piece.size;
    object.transform().SetLocalEulerAngles({0.0f, piece.yaw, 0.0f});
    auto& look = object.AddComponent<engine::MeshRenderer>();
    look.model = piece.model;
    look.mesh = "Cube";
    look.color = {piece.colour.r, piece.colour.g, piece.colour.b, 1.0f};
  }
}

}  // namespace

void Showroom::Build(VehicleSelection& screen) {
  AddStage();
  auto& stand = engine::GameObject::Create("turntable");
  stand.AddComponent<Turntable>();
  stand.AddComponent<ShowroomCar>().screen = &screen;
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
