/*
 * Reads typed values out of one JSON object, giving the caller's fallback where a key is missing
 * or holds the wrong kind. The getters go through Find, which treats null as missing, and report a
 * wrong kind through Wrong. Child and List make new entries whose path extends where_, so a
 * message deep in a file still says which item it means. An entry holds a pointer into the JSON
 * and no copy, so the document must outlive it and the entries made from it.
 */
#include "ui/ContentEntry.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "foundation/GameDebugExtensions.h"

namespace game {
namespace {

// One static object, since entries keep its address: a temporary would leave them pointing at
// nothing.
const nlohmann::json& EmptyObject() {
  static const nlohmann::json empty = nlohmann::json::object();
  return empty;
}

// Takes whole numbers as well as fractions, but refuses infinity and NaN, which would spread
// through later arithmetic.
bool IsFinite(const nlohmann::json& value) {
  return value.is_number() && std::isfinite(value.get<double>());
}

}  // namespace

// Data that is not an object is swapped for the empty one, so its lookups find nothing and give
// fallbacks.
ContentEntry::ContentEntry(const nlohmann::json& data, std::string where)
    : data_(data.is_object() ? &data : &EmptyObject()), where_(std::move(where)) {}

ContentEntry ContentEntry::Resource(std::string_view name) {
  const nlohmann::json* data = engine::Resources::Load(name);
  return ContentEntry(data ? *data : EmptyObject(), std::string(name));
}

// The pointer leads into the entry's own JSON. Null and absent look alike to callers and neither
// is logged.
const nlohmann::json* ContentEntry::Find(std::string_view key) const {
  const auto it = data_->find(key);
  return it == data_->end() || it->is_null() ? nullptr : &*it;
}

// For where_ "arenas" and key "size" the message begins: arenas: "size" must be, followed by what
// was wanted.
void ContentEntry::Wrong(std::string_view key, std::string_view wanted) const {
  GameDebugExtensions::LogError(where_ + ": \"" + std::string(key) + "\" must be " +
                                    std::string(wanted) + "; its default is used",
                                true);
}

// Tells presence, not kind: a value of the wrong kind still counts, and the getter that reads it
// logs it.
bool ContentEntry::Has(std::string_view key) const { return Find(key) != nullptr; }

float ContentEntry::Number(std::string_view key, float fallback) const {
  const nlohmann::json* value = Find(key);
  if (!value) return fallback;
  if (IsFinite(*value)) return value->get<float>();
  Wrong(key, "a number");
  return fallback;
}

int ContentEntry::Integer(std::string_view key, int fallback) const {
  const nlohmann::json* value = Find(key);
  if (!value) return fallback;
  // The JSON library stores 2.0 as a floating-point number, so it is refused here, while Number
  // accepts both 2 and 2.0.
  if (value->is_number_integer()) return value->get<int>();
  Wrong(key, "a whole number");
  return fallback;
}

bool ContentEntry::Flag(std::string_view key, bool fallback) const {
  const nlohmann::json* value = Find(key);
  if (!value) return fallback;
  if (value->is_boolean()) return value->get<bool>();
  Wrong(key, "true or false");
  return fallback;
}

std::string ContentEntry::Text(std::string_view key, std::string fallback) const {
  const nlohmann::json* value = Find(key);
  if (!value) return fallback;
  if (value->is_string()) return value->get<std::string>();
  Wrong(key, "a text");
  return fallback;
}

glm::vec2 ContentEntry::Vector2(std::string_view key, glm::vec2 fallback) const {
  const nlohmann::json* value = Find(key);
  if (!value) return fallback;
  // The size is tested before the items, because indexing a constant JSON array past its end is
  // undefined. Three numbers are refused too, not cut to two.
  if (value->is_array() && value->size() == 2 && IsFinite((*value)[0]) && IsFinite((*value)[1]))
    return {(*value)[0].get<float>(), (*value)[1].get<float>()};
  Wrong(key, "two numbers");
  return fallback;
}

glm::vec3 ContentEntry::Vector(std::string_view key, glm::vec3 fallback) const {
  const nlohmann::json* value = Find(key);
  if (!value) return fallback;
  if (value->is_array() && value->size() == 3 && IsFinite((*value)[0]) && IsFinite((*value)[1]) &&
      IsFinite((*value)[2]))
    return {(*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>()};
  Wrong(key, "three numbers");
  return fallback;
}

engine::Color ContentEntry::Colour(std::string_view key, engine::Color fallback) const {
  const nlohmann::json* value = Find(key);
  if (!value) return fallback;
  const bool sized = value->is_array() && (value->size() == 3 || value->size() == 4);
  // Starting from sized keeps the loop from indexing a value that is not a list, and the first
  // item that is no finite number ends it.
  bool numbers = sized;
  for (std::size_t i = 0; numbers && i < value->size(); ++i) numbers = IsFinite((*value)[i]);
  if (!numbers) {
    Wrong(key, "three or four numbers");
    return fallback;
  }
  // Three numbers mean an opaque colour. The range is not checked here, so 1.5 passes through as
  // it is.
  const float alpha = value->size() == 4 ? (*value)[3].get<float>() : 1.0f;
  return {(*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>(), alpha};
}

std::vector<std::string> ContentEntry::Texts(std::string_view key) const {
  std::vector<std::string> texts;
  const nlohmann::json* value = Find(key);
  if (!value) return texts;
  if (value->is_string()) return {value->get<std::string>()};
  if (!value->is_array()) {
    Wrong(key, "a list of texts");
    return texts;
  }
  // A wrong item is logged and skipped while the rest are kept: ["a", 3, "b"] gives "a" and "b".
  for (const nlohmann::json& item : *value) {
    if (item.is_string())
      texts.push_back(item.get<std::string>());
    else
      Wrong(key, "a list of texts");
  }
  return texts;
}

// Unlike Texts, a single value is not taken as a list of one: 5 is logged and gives an empty list,
// [5] gives one number.
std::vector<int> ContentEntry::Integers(std::string_view key) const {
  std::vector<int> numbers;
  const nlohmann::json* value = Find(key);
  if (!value) return numbers;
  if (!value->is_array()) {
    Wrong(key, "a list of whole numbers");
    return numbers;
  }
  for (const nlohmann::json& item : *value) {
    if (item.is_number_integer())
      numbers.push_back(item.get<int>());
    else
      Wrong(key, "a list of whole numbers");
  }
  return numbers;
}

ContentEntry ContentEntry::Child(std::string_view key) const {
  const nlohmann::json* value = Find(key);
  const std::string path = where_ + "." + std::string(key);
  // Only logs: the constructor then turns the wrong value into an empty object, so the caller can
  // go on reading fallbacks from the child.
  if (value && !value->is_object()) Wrong(key, "an object");
  return ContentEntry(value ? *value : EmptyObject(), path);
}

std::vector<ContentEntry> ContentEntry::List(std::string_view key) const {
  std::vector<ContentEntry> entries;
  const nlohmann::json* value = Find(key);
  if (!value) return entries;
  if (!value->is_array()) {
    Wrong(key, "a list");
    return entries;
  }
  for (std::size_t i = 0; i < value->size(); ++i) {
    // The index is the place in the file, not in the result: with a number between two objects,
    // the entries returned are called [0] and [2].
    const std::string path = where_ + "." + std::string(key) + "[" + std::to_string(i) + "]";
    if ((*value)[i].is_object())
      entries.emplace_back((*value)[i], path);
    else
      GameDebugExtensions::LogError(path + " must be an object; it is left out", true);
  }
  return entries;
}

}  // namespace game
