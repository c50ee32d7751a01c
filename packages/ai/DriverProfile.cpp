/*
 * Reads an enemy's driver settings from its template entry, starting from the defaults and
 * overwriting only what the data supplies. The readers write through a reference, so returning
 * early keeps the value already there. Missing data passes silently, while malformed data is
 * logged and loading goes on.
 */
#include "packages/ai/DriverProfile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/Log.h"

namespace ai {
namespace {

void Warn(std::string_view entryName, const std::string& problem) {
  engine::Log::Warning("DriverProfile of '" + std::string(entryName) + "': " + problem);
}

void ReadShare(const nlohmann::json& driver, const char* key, std::string_view entryName,
               float& share) {
  const auto it = driver.find(key);
  if (it == driver.end()) return;
  // The type check must come first, since get would throw on a value that is not a number.
  if (!it->is_number() || !std::isfinite(it->get<double>())) {
    Warn(entryName,
         std::string("\"") + key + "\" is not a number; keeping " + std::to_string(share));
    return;
  }
  const float value = it->get<float>();
  share = std::clamp(value, 0.0f, 1.0f);
  // 1.5 becomes 1 and -0.2 becomes 0, each with a warning; 0.7 passes unchanged and silently.
  if (share != value)
    Warn(entryName,
         std::string("\"") + key + "\" must lie in 0..1; using " + std::to_string(share));
}

void ReadRole(const nlohmann::json& driver, std::string_view entryName, DriverRole& role) {
  const auto it = driver.find("role");
  if (it == driver.end()) return;
  static constexpr std::array<std::pair<std::string_view, DriverRole>, 3> kRoles{
      {{"rammer", DriverRole::Rammer}, {"gunner", DriverRole::Gunner}, {"boss", DriverRole::Boss}}};
  // Other JSON types are turned into their text, so the number 3 shows up as 3 in the warning
  // instead of throwing.
  const std::string name = it->is_string() ? it->get<std::string>() : it->dump();
  for (const auto& [known, value] : kRoles)
    if (name == known) {
      role = value;
      return;
    }
  // The role is left untouched, which means a rammer because FromTemplate passes in the default.
  Warn(entryName, "\"role\" must be \"rammer\", \"gunner\" or \"boss\", not " + name +
                      "; driving as a rammer");
}

}  // namespace

DriverProfile DriverProfile::FromTemplate(const nlohmann::json& entry, std::string_view entryName) {
  DriverProfile profile;
  if (!entry.is_object()) {
    Warn(entryName, "the template entry is not an object; using the default driver");
    return profile;
  }
  const auto driver = entry.find("driver");
  if (driver == entry.end()) return profile;
  if (!driver->is_object()) {
    Warn(entryName, "\"driver\" is not an object; using the default driver");
    return profile;
  }
  ReadShare(*driver, "aggression", entryName, profile.aggression);
  ReadShare(*driver, "accuracy", entryName, profile.accuracy);
  ReadRole(*driver, entryName, profile.role);
  return profile;
}

}  // namespace ai
