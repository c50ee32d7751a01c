#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace ai {

// What an enemy does in a fight: a rammer runs at its target; a gunner keeps a firing
// distance and circles its target while its guns work (without a switched-on launcher it
// rams); a boss charges, wheels away and charges again, shooting all the while.
enum class DriverRole { Rammer, Gunner, Boss };

// How an enemy drives and shoots. Enemy template entries carry it as a "driver" object, so
// later levels can field harder drivers without code.
struct DriverProfile {
  float aggression = 0.5f;  // 0..1: how close it pushes in, how eagerly it rams and boosts
  float accuracy = 0.5f;    // 0..1: a narrower aim error and a quicker trigger
  DriverRole role = DriverRole::Rammer;  // "role": "rammer", "gunner" or "boss"

  // The "driver" object of a template entry; without one, the defaults. A field that is not
  // a number keeps its default, one out of 0..1 is clamped and an unknown role is a rammer,
  // each with a warning naming `entryName`.
  static DriverProfile FromTemplate(const nlohmann::json& entry, std::string_view entryName);
};

}  // namespace ai
