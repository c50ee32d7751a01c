/*
 * Turns the game's vehicle data into a flat list of models. Each usable entry becomes a
 * VehicleShape, and that one shape yields four models: whole, damaged, and a distant version of
 * both. The shared wheels and weapons follow, then the props. Missing figures fall back to
 * defaults; only a file that is not a JSON object stops the run, before anything is added to the
 * list.
 */
#include "tools/modelgen/Catalogue.h"

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "tools/modelgen/PropModels.h"
#include "tools/modelgen/VehicleModels.h"

namespace modelgen {
namespace {

using nlohmann::json;

// All or nothing: a size that is absent, not three long, or holds a non-number gives the whole
// fallback, never a mix.
glm::vec3 Size(const json& body, glm::vec3 fallback) {
  const json size = body.is_object() ? body.value("size", json()) : json();
  if (!size.is_array() || size.size() != 3) return fallback;
  for (const json& n : size)
    if (!n.is_number()) return fallback;
  return {size[0].get<float>(), size[1].get<float>(), size[2].get<float>()};
}

// A missing or non-numeric figure counts as 0, which falls below each threshold in DetailsOf.
double Figure(const json& object, const char* key) {
  const json value = object.is_object() ? object.value(key, json()) : json();
  return value.is_number() ? value.get<double>() : 0.0;
}

// The template's figures decide what its car carries; its look may say otherwise.
VehicleDetails DetailsOf(const json& entry, const json& look, const VehicleShape& shape) {
  const double hp = Figure(entry, "HP");
  const json weapons = entry.value("weapons", json::object());
  VehicleDetails details;
  details.exhaustPairs = Figure(entry, "nitrousForce") >= 9000.0 ? 2 : 1;
  // A boss gets 2 whatever its HP. Otherwise 5000 and up gives 2, 3000 gives 1, and 2499 gives 0.
  details.armour = shape.boss ? 2 : hp >= 5000.0 ? 2 : hp >= 2500.0 ? 1 : 0;
  details.ramBar = shape.boss || Figure(entry, "hitDamage") >= 200.0;
  details.roofGun = Figure(weapons.value("bullet", json()), "damage") >= 60.0;
  details.lightBar = Figure(entry, "topSpeedKmh") >= 200.0;
  details.spoiler = Figure(entry, "topSpeedKmh") >= 180.0;
  // An override must have the right JSON type to count: 2 is taken, while 2.0 or "2" leaves the
  // derived value.
  if (look.contains("armour") && look["armour"].is_number_integer())
    details.armour = look["armour"].get<int>();
  if (look.contains("roofGun") && look["roofGun"].is_boolean())
    details.roofGun = look["roofGun"].get<bool>();
  return details;
}

VehicleShape ShapeOf(const json& entry, const json& bases) {
  VehicleShape shape;
  const json look = entry.value("look", json::object());
  shape.model = look.value("model", look.value("mesh", entry.value("name", std::string())));
  shape.base = entry.value("base", std::string("Sedan"));
  for (const json& base : bases)
    if (base.value("name", std::string()) == shape.base)
      shape.bodySize = Size(base.value("body", json()), shape.bodySize);
  // The entry's own size is read last, so it wins over its base's size, which wins over the
  // shape's default.
  shape.bodySize = Size(entry.value("body", json()), shape.bodySize);
  shape.boss = entry.value("isBoss", false);
  shape.body = look.value("body", std::string());
  // Must follow the boss flag, which DetailsOf reads for armour and the ram bar.
  shape.details = DetailsOf(entry, look, shape);
  return shape;
}

}  // namespace

bool AllModels(const std::filesystem::path& assetsDir, std::vector<engine::ModelData>& out) {
  std::ifstream in(assetsDir / "vehicles.json");
  // With exceptions off, a missing or malformed file parses to a discarded value, which the object
  // check below also catches.
  const json vehicles = json::parse(in, nullptr, false);
  if (!vehicles.is_object()) {
    std::cerr << "modelgen: " << (assetsDir / "vehicles.json") << " is not a JSON object\n";
    return false;
  }
  const json bases = vehicles.value("vehicles", json::array());
  for (const char* list : {"playerVehicles", "enemyVehicles"})
    for (const json& entry : vehicles.value(list, json::array()))
      if (entry.is_object()) {
        const VehicleShape shape = ShapeOf(entry, bases);
        out.push_back(VehicleModel(shape));
        out.push_back(DamagedVehicleModel(shape));
        for (bool damaged : {false, true}) out.push_back(DistantVehicleModel(shape, damaged));
      }
  out.push_back(WheelModel());
  out.push_back(DistantWheelModel());
  out.push_back(MissileModel());
  out.push_back(GunModel());
  out.push_back(MissileRackModel());
  out.push_back(DistantGunModel());
  out.push_back(DistantMissileRackModel());
  // Dereferencing is sound because the names come from the same table PropModel searches.
  for (const std::string& name : PropNames()) out.push_back(*PropModel(name));
  return true;
}

}  // namespace modelgen
