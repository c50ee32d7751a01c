/*
 * Keeps the action bindings in one process-wide state with two lists, the defaults and the current
 * bindings, both filled from the "controls" asset on first use. Load lays the player's file over
 * the defaults entry by entry and remembers its path. SetKey, SetPad and RestoreDefaults change
 * the current list and save at once, though Save writes nothing until Load has named a file. Held,
 * the hints and Conflicts read the current list, so a change shows in their next answer.
 */
#include "frontend/settings/ControlBindings.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Static.h"
#include "engine/platform/Paths.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using Action = ControlBindings::Action;

// Longer than any key SDL names ("Keypad MemSubtract" is the longest).
constexpr std::size_t kMaxKeyName = 32;

// `current` holds the same actions in the same order as `defaults`: it is copied from them whole
// and then only edited in place. `file` stays empty until Load.
struct State {
  bool loaded = false;
  std::vector<Action> defaults;
  std::vector<Action> current;
  std::optional<fs::path> file;
};

engine::Static<State> state;

// Printable ASCII only. Bytes from 0x80 up fail whether char is signed (negative, below 0x20) or
// unsigned (above 0x7e).
bool PlausibleKey(const std::string& key) {
  return !key.empty() && key.size() <= kMaxKeyName &&
         std::all_of(key.begin(), key.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

bool KnownPad(const std::string& pad) {
  const auto& names = engine::Input::PadButtonNames();
  return std::find(names.begin(), names.end(), pad) != names.end();
}

// A missing member and one of another type both read as empty, so get is not called on a value
// that is no string.
std::string Text(const nlohmann::json& entry, const char* member) {
  const auto found = entry.find(member);
  return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The keys of an entry, when they are a list of at most kKeySlots plausible names.
std::optional<std::array<std::string, ControlBindings::kKeySlots>> Keys(
    const nlohmann::json& keys) {
  if (!keys.is_array() || keys.size() > ControlBindings::kKeySlots) return std::nullopt;
  // Slots past the end of the list stay empty: ["W"] reads as "W" and "", and an empty list leaves
  // both slots unbound.
  std::array<std::string, ControlBindings::kKeySlots> read;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!keys[i].is_string()) return std::nullopt;
    read[i] = keys[i].get<std::string>();
    // An empty name passes as an unbound slot. One bad name refuses the whole list, not just its
    // own slot.
    if (!read[i].empty() && !PlausibleKey(read[i])) return std::nullopt;
  }
  return read;
}

// A missing or misshapen asset gives an empty list. There are then no actions to bind, and
// ReadEntry refuses each entry of the player's file as unknown.
std::vector<Action> ReadDefaults() {
  std::vector<Action> actions;
  const nlohmann::json* asset = engine::Resources::Load("controls");
  if (!asset || !asset->is_object() || !asset->contains("actions") ||
      !(*asset)["actions"].is_array())
    return actions;
  for (const nlohmann::json& entry : (*asset)["actions"]) {
    if (!entry.is_object()) continue;
    Action action{
        Text(entry, "action"), Text(entry, "label"), {}, Text(entry, "pad"), Text(entry, "stick")};
    if (const auto keys = entry.find("keys"); keys != entry.end())
      if (auto read = Keys(*keys)) action.keys = *read;
    // Actions are looked up by name, so an entry without one is dropped. An entry with unusable
    // keys stays, with no keys.
    if (!action.action.empty()) actions.push_back(std::move(action));
  }
  return actions;
}

// `loaded` is set even when the asset gave nothing, so the defaults are read once and not tried
// again on each call.
State& Loaded() {
  if (!state->loaded) {
    state->defaults = ReadDefaults();
    state->current = state->defaults;
    state->loaded = true;
  }
  return state.get();
}

// The pointer leads into the current list. Do not hold it across Load or RestoreDefaults, which
// assign that list anew.
Action* Mutable(std::string_view name) {
  auto& current = Loaded().current;
  const auto found = std::find_if(current.begin(), current.end(),
                                  [&](const Action& action) { return action.action == name; });
  return found == current.end() ? nullptr : &*found;
}

void Refuse(const fs::path& file, const std::string& why) {
  engine::Log::Warning("Controls: " + file.string() + ": " + engine::Log::ForLine(why));
}

// One entry of the file over its action's default; false when the entry was refused.
bool ReadEntry(const fs::path& file, const std::string& name, const nlohmann::json& entry) {
  Action* action = Mutable(name);
  if (!action) {
    Refuse(file, "no action '" + name + "'; ignored");
    return false;
  }
  if (!entry.is_object()) {
    Refuse(file, "'" + name + "' is not an object; its default kept");
    return false;
  }
  // Works on copies and assigns both at the end, so a bad pad does not leave new keys behind. A
  // member the entry lacks keeps the default.
  std::optional<std::array<std::string, ControlBindings::kKeySlots>> keys = action->keys;
  if (const auto found = entry.find("keys"); found != entry.end()) keys = Keys(*found);
  std::string pad = action->pad;
  // A pad that is not a string becomes "?" rather than empty, so it has to pass KnownPad instead
  // of counting as a cleared pad.
  if (const auto found = entry.find("pad"); found != entry.end())
    pad = found->is_string() ? found->get<std::string>() : std::string("?");
  if (!keys || (!pad.empty() && !KnownPad(pad))) {
    Refuse(file, "'" + name + "' has keys or a pad button that make no sense; its default kept");
    return false;
  }
  action->keys = *keys;
  action->pad = pad;
  return true;
}

// Empty slots are left out, so the keys "" and "W" are written as ["W"] and read back into the
// first slot. An action without keys still gets an empty list, which Load reads as cleared;
// leaving the member out would bring the default back.
nlohmann::json ToJson(const std::vector<Action>& actions) {
  nlohmann::json bindings = nlohmann::json::object();
  for (const Action& action : actions) {
    nlohmann::json keys = nlohmann::json::array();
    for (const std::string& key : action.keys)
      if (!key.empty()) keys.push_back(key);
    bindings[action.action] = {{"keys", keys}, {"pad", action.pad}};
  }
  return {{"bindings", bindings}};
}

}  // namespace

const std::vector<Action>& ControlBindings::All() { return Loaded().current; }

const std::vector<Action>& ControlBindings::Defaults() { return Loaded().defaults; }

const Action* ControlBindings::Find(std::string_view action) { return Mutable(action); }

bool ControlBindings::Held(std::string_view action) {
  if (engine::Input::GetButton(std::string(action))) return true;
  const Action* bound = Find(action);
  if (!bound) return false;
  for (const std::string& key : bound->keys)
    if (!key.empty() && engine::Input::GetKey(key)) return true;
  return !bound->pad.empty() && engine::Input::GetPadButton(bound->pad);
}

std::string ControlBindings::KeyHint(std::string_view action) {
  const Action* bound = Find(action);
  if (!bound) return {};
  for (const std::string& key : bound->keys)
    if (!key.empty()) return engine::Input::KeyLabel(key);
  return {};
}

std::string ControlBindings::PadHint(std::string_view action) {
  const Action* bound = Find(action);
  return bound && !bound->pad.empty() ? engine::Input::PadButtonLabel(bound->pad) : std::string();
}

void ControlBindings::SetKey(std::string_view action, std::size_t slot, const std::string& key) {
  Action* bound = Mutable(action);
  if (!bound || slot >= kKeySlots || (!key.empty() && !PlausibleKey(key))) return;
  bound->keys[slot] = key;
  Save();
}

void ControlBindings::SetPad(std::string_view action, const std::string& pad) {
  Action* bound = Mutable(action);
  if (!bound || (!pad.empty() && !KnownPad(pad))) return;
  bound->pad = pad;
  Save();
}

// The file is rewritten with the defaults spelled out, not removed.
void ControlBindings::RestoreDefaults() {
  Loaded().current = Loaded().defaults;
  Save();
}

std::vector<ControlBindings::Conflict> ControlBindings::Conflicts() {
  // Keyed by kind and name, so the key A and the pad's A stay apart.
  std::map<std::pair<bool, std::string>, Conflict> uses;
  const auto use = [&](bool pad, const std::string& name, std::string shown, const Action& action) {
    Conflict& conflict = uses[{pad, name}];
    conflict.pad = pad;
    conflict.name = name;
    conflict.input = std::move(shown);
    // An action that has the same key in both slots is listed once, so it does not conflict with
    // itself.
    if (std::find(conflict.actions.begin(), conflict.actions.end(), action.action) ==
        conflict.actions.end())
      conflict.actions.push_back(action.action);
  };
  for (const Action& action : All()) {
    for (const std::string& key : action.keys)
      if (!key.empty()) use(false, key, engine::Input::KeyLabel(key), action);
    if (!action.pad.empty())
      use(true, action.pad, engine::Input::PadButtonLabel(action.pad), action);
  }
  std::vector<Conflict> conflicts;
  // The map's order puts keys (false) before pad buttons (true), each sorted by name.
  for (auto& [key, conflict] : uses)
    if (conflict.actions.size() > 1) conflicts.push_back(std::move(conflict));
  return conflicts;
}

fs::path ControlBindings::UserFile() { return engine::Paths::ConfigDir() / "controls.json"; }

bool ControlBindings::Load(const fs::path& file) {
  State& loaded = Loaded();
  loaded.current = loaded.defaults;
  // Set before the file is looked at, so later changes are saved here even when the file is
  // missing or refused.
  loaded.file = file;
  std::error_code ec;
  if (!fs::exists(file, ec)) return true;
  std::string error;
  const std::optional<nlohmann::json> json = engine::Resources::ReadJsonFile(file, error);
  if (!json || !json->is_object() || !json->contains("bindings") ||
      !(*json)["bindings"].is_object()) {
    Refuse(file, (json ? std::string("it holds no \"bindings\" object") : error) +
                     "; playing with the default controls");
    return false;
  }
  bool whole = true;
  // ReadEntry stands left of && so that it runs for each entry; the other way round, the first
  // refusal would skip the rest.
  for (const auto& [name, entry] : (*json)["bindings"].items())
    whole = ReadEntry(file, name, entry) && whole;
  return whole;
}

bool ControlBindings::Save() {
  const State& saved = Loaded();
  if (!saved.file) return false;
  const fs::path& file = *saved.file;
  // Written beside the target and then renamed over it, so a failed write leaves the old file as
  // it was.
  const fs::path written = file.string() + ".new";
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  {
    std::ofstream out(written, std::ios::binary | std::ios::trunc);
    out << ToJson(saved.current).dump(2) << "\n";
    // A failed open, write or flush leaves the stream in a failed state, so this one test covers
    // all three, and a directory that could not be created too.
    if (!out.flush()) {
      Refuse(file, "cannot be written; the controls last only for this run");
      fs::remove(written, ec);
      return false;
    }
  }
  fs::rename(written, file, ec);
  if (ec) {
    Refuse(file, "cannot be replaced (" + ec.message() + "); the controls last only for this run");
    fs::remove(written, ec);
    return false;
  }
  return true;
}

}  // namespace game
