/*
 * Keeps named string settings in one sorted map, filled from a JSON file of declarations and then
 * adjusted by at most one flat overrides file. Load replaces the whole map. The readers and Set
 * reach it through Loaded(), which runs Load with the standard paths if nothing was loaded yet, so
 * a first read may touch the disk. The map lives in a Static, so an engine reset empties it and
 * the next use loads again.
 */
#include "engine/Settings.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Static.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Fixed length, so a masked value does not even tell how long the key is.
constexpr std::string_view kMask = "********";

struct Entry {
  std::string value;
  std::string help;
  bool secret = false;
};

struct SettingsState {
  bool loaded = false;
  std::map<std::string, Entry, std::less<>> entries;
};

Static<SettingsState> state;

SettingsState& Loaded() {
  if (!state->loaded) Settings::Load(Paths::AssetsDir() / "settings.json", std::nullopt);
  return state.get();
}

// The pointer goes into a map node: adding keys through Set leaves it valid, but Load and a reset
// replace the map and end its life.
const Entry* Find(std::string_view key) {
  const auto& entries = Loaded().entries;
  const auto it = entries.find(key);
  return it == entries.end() ? nullptr : &it->second;
}

std::string Shown(const Entry& entry) { return entry.secret ? std::string(kMask) : entry.value; }

std::map<std::string, Entry, std::less<>> ReadDefaults(const fs::path& file) {
  std::map<std::string, Entry, std::less<>> entries;
  std::string error;
  const auto json = Resources::ReadJsonFile(file, error);
  if (!json) {
    Log::Error("Settings: could not read defaults from " + file.string() + ": " + error);
    return entries;
  }
  if (!json->is_object()) {
    Log::Error("Settings: defaults file " + file.string() + " is not a JSON object");
    return entries;
  }
  for (const auto& [key, declaration] : json->items()) {
    // contains() has to come before the lookup: operator[] on a const JSON object must not be
    // given an absent key, and get<std::string>() below would throw on a non-string.
    if (!declaration.is_object() || !declaration.contains("value") ||
        !declaration["value"].is_string()) {
      Log::Warning("Settings: '" + Log::ForLine(key) + "' in " + file.string() +
                   " has no string \"value\"; skipped");
      continue;
    }
    Entry entry{declaration["value"].get<std::string>(), {}, false};
    if (const auto help = declaration.find("help"); help != declaration.end() && help->is_string())
      entry.help = help->get<std::string>();
    // Without the field the entry stays unmasked. If it is present, just false does the same: "no"
    // or 0 counts as secret.
    if (const auto secret = declaration.find("secret"); secret != declaration.end()) {
      // Masking a value that did not need it costs nothing; leaking one does.
      entry.secret = !secret->is_boolean() || secret->get<bool>();
      if (!secret->is_boolean())
        Log::Warning("Settings: '" + Log::ForLine(key) + "' in " + file.string() +
                     " has a non-boolean \"secret\"; treated as secret");
    }
    entries.emplace(key, std::move(entry));
  }
  return entries;
}

// Changes values only: help text and the secret flag stay as declared, so an overridden secret is
// still masked when logged below. With only "a" declared, {"a": "1", "b": "2"} sets a to 1 and
// drops b with a warning.
void ApplyOverrides(std::map<std::string, Entry, std::less<>>& entries, const fs::path& file) {
  std::string error;
  const auto json = Resources::ReadJsonFile(file, error);
  if (!json) {
    Log::Error("Settings: could not read overrides from " + file.string() + ": " + error +
               "; keeping defaults");
    return;
  }
  if (!json->is_object()) {
    Log::Error("Settings: overrides file " + file.string() +
               " is not a JSON object; keeping defaults");
    return;
  }
  for (const auto& [key, value] : json->items()) {
    const auto it = entries.find(key);
    if (it == entries.end()) {
      Log::Warning("Settings: unknown key '" + Log::ForLine(key) + "' in " + file.string() +
                   "; ignored");
      continue;
    }
    if (!value.is_string()) {
      Log::Warning("Settings: '" + Log::ForLine(key) + "' in " + file.string() +
                   " is not a string; ignored");
      continue;
    }
    it->second.value = value.get<std::string>();
    Log::Info("Settings: " + Log::ForLine(key) + " = " + Log::ForLine(Shown(it->second)) +
              " (from " + file.string() + ")");
  }
}

}  // namespace

void Settings::Load(const fs::path& defaults, const std::optional<fs::path>& overrides) {
  auto& current = state.get();
  // Set before reading, so that defaults which cannot be read are reported once and not tried
  // again on each later read.
  current.loaded = true;
  current.entries = ReadDefaults(defaults);
  // With nothing declared, every override would be an unknown key, so no overrides file is read.
  if (current.entries.empty()) return;

  std::optional<fs::path> file = overrides;
  if (!file) {
    std::error_code ec;
    // Given the error code, exists() returns false instead of throwing when the path cannot be
    // checked. An explicit overrides file skips this test.
    if (const auto user = UserFile(); fs::exists(user, ec)) file = user;
  }
  if (file) ApplyOverrides(current.entries, *file);
}

std::string Settings::Get(std::string_view key) {
  if (const auto* entry = Find(key)) return entry->value;
  Log::Warning("Settings: unknown key '" + Log::ForLine(key) + "'");
  return {};
}

bool Settings::Has(std::string_view key) { return Find(key) != nullptr; }

// An existing key keeps its help and secret flag. The change stays in memory and lasts until the
// next Load or reset.
void Settings::Set(std::string_view key, std::string_view value) {
  auto& entries = Loaded().entries;
  if (const auto it = entries.find(key); it != entries.end()) {
    it->second.value = std::string(value);
  } else {
    entries.emplace(std::string(key), Entry{std::string(value), {}, false});
  }
}

bool Settings::IsSecret(std::string_view key) {
  const auto* entry = Find(key);
  return entry && entry->secret;
}

std::string Settings::Help(std::string_view key) {
  const auto* entry = Find(key);
  return entry ? entry->help : std::string();
}

std::string Settings::Printable(std::string_view key) {
  const auto* entry = Find(key);
  return entry ? Shown(*entry) : std::string();
}

std::vector<std::string> Settings::Keys() {
  std::vector<std::string> keys;
  for (const auto& [key, entry] : Loaded().entries) keys.push_back(key);
  return keys;
}

fs::path Settings::UserFile() { return Paths::ConfigDir() / "settings.json"; }

}  // namespace engine
