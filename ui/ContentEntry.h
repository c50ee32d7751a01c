#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Color.h"

namespace game {

// One object of a content file (vehicles, arenas, levels, layout). A missing value reads as
// its fallback; a value of the wrong kind is logged, naming the entry, and reads as the
// fallback too, so a typo in the data never stops a level from loading.
class ContentEntry {
 public:
  ContentEntry(const nlohmann::json& data, std::string where);
  // The content file of that resource name; empty when it is missing or broken (the resource
  // loader has logged why).
  static ContentEntry Resource(std::string_view name);

  const std::string& where() const { return where_; }
  const nlohmann::json& data() const { return *data_; }
  bool Has(std::string_view key) const;

  float Number(std::string_view key, float fallback) const;
  int Integer(std::string_view key, int fallback) const;
  bool Flag(std::string_view key, bool fallback) const;
  std::string Text(std::string_view key, std::string fallback) const;
  glm::vec2 Vector2(std::string_view key, glm::vec2 fallback) const;
  glm::vec3 Vector(std::string_view key, glm::vec3 fallback) const;
  // [r, g, b] or [r, g, b, a], each 0..1.
  engine::Color Colour(std::string_view key, engine::Color fallback) const;
  // A list of texts; a single text counts as a list of one.
  std::vector<std::string> Texts(std::string_view key) const;
  std::vector<int> Integers(std::string_view key) const;

  // The object under key; an empty one when missing.
  ContentEntry Child(std::string_view key) const;
  // The objects of the list under key, in order; other items are logged and left out.
  std::vector<ContentEntry> List(std::string_view key) const;

 private:
  const nlohmann::json* Find(std::string_view key) const;
  void Wrong(std::string_view key, std::string_view wanted) const;

  const nlohmann::json* data_;
  std::string where_;
};

}  // namespace game
