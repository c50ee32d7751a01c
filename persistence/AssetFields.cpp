/*
 * Reads typed fields from a JSON resource into variables that already hold their defaults. Load is
 * the only way to get a reader and checks the asset's type first, so Find can rely on asset_ being
 * an object. Each Read then looks the field up, checks its kind and writes the target last, which
 * leaves the target untouched on every early return.
 */
#include "persistence/AssetFields.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "foundation/GameDebugExtensions.h"

namespace game {

std::optional<AssetFields> AssetFields::Load(std::string_view name, std::string_view type) {
  const nlohmann::json* asset = engine::Resources::Load(name);
  if (!asset) return std::nullopt;  // Resources has said why
  // An asset that is not an object gets end() as its result, so the test below rejects it together
  // with an object that lacks "type".
  const auto stored = asset->is_object() ? asset->find("type") : asset->end();
  if (stored == asset->end() || !stored->is_string() || stored->get<std::string>() != type) {
    GameDebugExtensions::LogWarning(
        "Resource \"" + std::string(name) + "\" is not a " + std::string(type), true);
    return std::nullopt;
  }
  // The name is copied, but the JSON is only pointed to, so it must outlive the reader.
  return AssetFields(name, *asset);
}

AssetFields::AssetFields(std::string_view name, const nlohmann::json& asset)
    : name_(name), asset_(&asset) {}

const nlohmann::json* AssetFields::Find(std::string_view field) const {
  const auto it = asset_->find(field);
  return it == asset_->end() ? nullptr : &*it;
}

void AssetFields::WarnUnusable(std::string_view field, std::string_view kind) const {
  GameDebugExtensions::LogWarning("Resource \"" + name_ + "\" field \"" + std::string(field) +
                                      "\" is not " + std::string(kind) + "; keeping its default",
                                  true);
}

void AssetFields::Read(std::string_view field, float& target) const {
  const nlohmann::json* value = Find(field);
  if (!value) return;
  // Whole numbers are accepted too. The range is checked as double, before narrowing: 1e38 passes,
  // while 1e39 is beyond float's maximum of about 3.4e38 and is refused.
  if (!value->is_number() ||
      std::abs(value->get<double>()) > double{std::numeric_limits<float>::max()}) {
    WarnUnusable(field, "a number");
    return;
  }
  target = value->get<float>();
}

void AssetFields::Read(std::string_view field, int& target) const {
  const nlohmann::json* value = Find(field);
  if (!value) return;
  // A value written as 60.0 is a floating-point number to the JSON library and is refused. Double
  // holds both int limits exactly, so 2147483648 is refused instead of wrapping.
  if (!value->is_number_integer() ||
      value->get<double>() < double{std::numeric_limits<int>::min()} ||
      value->get<double>() > double{std::numeric_limits<int>::max()}) {
    WarnUnusable(field, "a whole number");
    return;
  }
  target = value->get<int>();
}

void AssetFields::Read(std::string_view field, bool& target) const {
  const nlohmann::json* value = Find(field);
  if (!value) return;
  // The numbers 0 and 1 do not count as booleans.
  if (!value->is_boolean()) {
    WarnUnusable(field, "true or false");
    return;
  }
  target = value->get<bool>();
}

void AssetFields::Read(std::string_view field, std::string& target) const {
  const nlohmann::json* value = Find(field);
  if (!value) return;
  if (!value->is_string()) {
    WarnUnusable(field, "text");
    return;
  }
  target = value->get<std::string>();
}

}  // namespace game
