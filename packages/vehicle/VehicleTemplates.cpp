#include "packages/vehicle/VehicleTemplates.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "packages/vehicle/VehicleController.h"

namespace vehicle {
namespace {

using nlohmann::json;

constexpr const char* kResource = "vehicles";

// Reads one entry; the first fault is kept for the log line.
class Entry {
 public:
  Entry(const json& data, std::string name) : data_(data), name_(std::move(name)) {}

  // The fallback covers only a missing key. A key that is present but holds text, for example, is
  // a fault even where a fallback exists.
  float Number(const json& object, const char* key, std::optional<float> fallback = {}) {
    const auto it = object.find(key);
    if (it == object.end() && fallback) return *fallback;
    if (it == object.end() || !it->is_number() || !std::isfinite(it->get<double>()))
      return Fail(key, "a number");
    return it->get<float>();
  }
  // A failed Number returns 0 and so reaches the second Fail too, but the first message stands: a
  // missing "mass" is reported as needing a number, not a positive number.
  float Positive(const json& object, const char* key, std::optional<float> fallback = {}) {
    const float value = Number(object, key, fallback);
    if (value > 0.0f) return value;
    Fail(key, "a positive number");
    return 1.0f;  // a harmless stand-in; the entry is refused anyway
  }
  glm::vec3 Vector(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array() || it->size() != 3) return Fail3(key);
    glm::vec3 v{0.0f};
    for (int i = 0; i < 3; ++i) {
      const json& item = (*it)[static_cast<std::size_t>(i)];
      if (!item.is_number() || !std::isfinite(item.get<double>())) return Fail3(key);
      v[i] = item.get<float>();
    }
    return v;
  }
  const json& Object(const json& object, const char* key) {
    // Static, so the returned reference stays valid and the caller can go on reading from it; the
    // lookups that then fail do not replace the fault already recorded.
    static const json empty = json::object();
    const auto it = object.find(key);
    if (it != object.end() && it->is_object()) return *it;
    Fail(key, "an object");
    return empty;
  }
  DriveWheels Drive() {
    const std::string drive = data_.value("drive", std::string("rear"));
    if (drive == "front") return DriveWheels::Front;
    if (drive == "all") return DriveWheels::All;
    if (drive != "rear") Fail("drive", "\"front\", \"rear\" or \"all\"");
    return DriveWheels::Rear;
  }

  const json& data() const { return data_; }
  bool ok() const { return fault_.empty(); }
  const std::string& fault() const { return fault_; }

 private:
  // Keeps only the first fault, since later ones may just follow from it. Returning 0 lets readers
  // fail in one statement.
  float Fail(const char* key, const char* wanted) {
    if (fault_.empty()) fault_ = std::string("\"") + key + "\" must be " + wanted;
    return 0.0f;
  }
  glm::vec3 Fail3(const char* key) {
    Fail(key, "three numbers");
    return glm::vec3(0.0f);
  }

  // A reference, not a copy: the json must outlive this reader.
  const json& data_;
  std::string name_;
  std::string fault_;
};

// The pointer leads into the loaded resource, so nothing is copied. A missing resource gives null
// without a log line here, a missing list gives null with one.
const json* VehicleList() {
  const json* resource = engine::Resources::Load(kResource);
  if (!resource) return nullptr;
  const auto it = resource->find("vehicles");
  if (it == resource->end() || !it->is_array()) {
    engine::Log::Error("VehicleTemplates: the vehicles resource has no \"vehicles\" list");
    return nullptr;
  }
  return &*it;
}

void AddWheel(Entry& entry, const json& wheel, std::size_t index, engine::GameObject& root) {
  const std::string name = wheel.value("name", "Wheel" + std::to_string(index));
  auto& object = engine::GameObject::Create(name, &root);
  object.transform().localPosition = entry.Vector(wheel, "position");
  auto& collider = object.AddComponent<engine::WheelCollider>();
  collider.radius = entry.Positive(wheel, "radius");
  collider.suspensionDistance = entry.Positive(wheel, "suspensionDistance");
  // The component's own default serves as the fallback, so an entry may leave out spring and
  // damper, but not radius or suspension distance.
  collider.suspensionSpring = entry.Positive(wheel, "spring", collider.suspensionSpring);
  collider.suspensionDamper = entry.Positive(wheel, "damper", collider.suspensionDamper);
}

// Returns an object even when the entry is faulty, so the caller must check entry.ok() before
// using it.
std::unique_ptr<engine::GameObject> Build(Entry& entry, const std::string& name) {
  const json& data = entry.data();
  auto root = engine::GameObject::CreateTemplate(name);
  auto& body = root->AddComponent<engine::Rigidbody>();
  body.SetMass(entry.Positive(data, "mass"));
  body.SetCenterOfMass(entry.Vector(data, "centerOfMass"));
  const json& shape = entry.Object(data, "body");
  auto& box = root->AddComponent<engine::BoxCollider>();
  box.SetCenter(entry.Vector(shape, "center"));
  box.SetSize(entry.Vector(shape, "size"));

  auto& controller = root->AddComponent<VehicleController>();
  VehicleTuning& tuning = controller.tuning;
  tuning.engineForce = entry.Positive(data, "engineForce");
  tuning.brakeForce = entry.Positive(data, "brakeForce");
  tuning.maxSteerAngle = entry.Positive(data, "maxSteerAngle");
  tuning.topSpeedKmh = entry.Positive(data, "topSpeedKmh");
  // From here on a missing key keeps the default from VehicleTuning, while the four values above
  // are required.
  tuning.nitrousForce = entry.Positive(data, "nitrousForce", tuning.nitrousForce);
  tuning.nitrousPerSecond = entry.Positive(data, "nitrousPerSecond", tuning.nitrousPerSecond);
  tuning.grip = entry.Positive(data, "grip", tuning.grip);
  tuning.drive = entry.Drive();

  const auto wheels = data.find("wheels");
  if (wheels == data.end() || !wheels->is_array() || wheels->empty()) {
    entry.Object(json::object(), "wheels");  // records the fault
    return root;
  }
  // One wheel that is not an object is enough to have the whole vehicle refused, so the loop stops
  // there.
  for (std::size_t i = 0; i < wheels->size(); ++i) {
    if (!(*wheels)[i].is_object()) {
      entry.Object(json::object(), "wheels");
      break;
    }
    AddWheel(entry, (*wheels)[i], i, *root);
  }
  return root;
}

}  // namespace

// Entries are not checked beyond being objects, so a name listed here can still be refused by
// Create, and an entry without a name appears as an empty string.
std::vector<std::string> VehicleTemplates::Names() {
  std::vector<std::string> names;
  if (const json* list = VehicleList())
    for (const json& vehicle : *list)
      if (vehicle.is_object()) names.push_back(vehicle.value("name", std::string()));
  return names;
}

std::unique_ptr<engine::GameObject> VehicleTemplates::Create(const std::string& name) {
  const json* list = VehicleList();
  if (!list) return nullptr;
  // The first match wins, so a later entry with the same name is not reached.
  for (const json& vehicle : *list)
    if (vehicle.is_object() && vehicle.value("name", std::string()) == name)
      return Create(name, vehicle);
  engine::Log::Error("VehicleTemplates: there is no vehicle named '" + name + "'");
  return nullptr;
}

// The name given here becomes the object's name and appears in the log; it is not compared with
// the entry's own "name".
std::unique_ptr<engine::GameObject> VehicleTemplates::Create(const std::string& name,
                                                             const json& entry) {
  if (!entry.is_object()) {
    engine::Log::Error("VehicleTemplates: '" + name + "' is malformed: it is not an object");
    return nullptr;
  }
  Entry reader(entry, name);
  auto root = Build(reader, name);
  // On a fault the unique_ptr destroys the half-valid object on return, so callers see either a
  // complete template or null.
  if (reader.ok()) return root;
  engine::Log::Error("VehicleTemplates: '" + name + "' is malformed: " + reader.fault());
  return nullptr;
}

}  // namespace vehicle
