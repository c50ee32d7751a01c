#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Typed reads of a data asset's fields. A missing field keeps the target's value; a field of
// the wrong kind or out of range keeps it too, with a warning naming the asset and field.
class AssetFields {
 public:
  // The resource `name` when it is an object whose "type" is `type`; else nullopt, logged.
  static std::optional<AssetFields> Load(std::string_view name, std::string_view type);

  void Read(std::string_view field, float& target) const;
  void Read(std::string_view field, int& target) const;
  void Read(std::string_view field, bool& target) const;
  void Read(std::string_view field, std::string& target) const;

 private:
  AssetFields(std::string_view name, const nlohmann::json& asset);
  const nlohmann::json* Find(std::string_view field) const;
  void WarnUnusable(std::string_view field, std::string_view kind) const;

  std::string name_;
  const nlohmann::json* asset_;
};

}  // namespace game
