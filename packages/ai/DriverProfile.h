#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace ai {

// How an enemy drives and shoots. Enemy template entries carry it as a "driver" object, so
// later levels can field harder drivers without code.
struct DriverProfile {
  float aggression = 0.5f;  // 0..1: how close it pushes in, how eagerly it rams and boosts
  float accuracy = 0.5f;    // 0..1: a narrower aim error and a quicker trigger

  // The "driver" object of a template entry; without one, the defaults. A field that is not
  // a number keeps its default and one out of 0..1 is clamped, each with a warning naming
  // `entryName`.
  static DriverProfile FromTemplate(const nlohmann::json& entry, std::string_view entryName);
};

}  // namespace ai
