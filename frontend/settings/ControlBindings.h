#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// What the player's actions are bound to: up to two keys by their place on the keyboard
// (engine::Input's names) and one gamepad button. The defaults and the order come from
// assets/controls.json; the player's own bindings live in the config file, written on every
// change. A pad's stick and triggers stay where they are ("stick" names them for the screen).
class ControlBindings {
 public:
  static constexpr std::size_t kKeySlots = 2;

  struct Action {
    std::string action;  // "Forward", "Fire1"
    std::string label;   // what the controls screen calls it
    std::array<std::string, kKeySlots> keys;
    std::string pad;
    std::string stick;
  };

  // An input bound to more than one action.
  struct Conflict {
    bool pad = false;
    std::string name;   // the key's place or the pad button's name
    std::string input;  // as shown: the key's label or the pad button's
    std::vector<std::string> actions;
  };

  // The current bindings, the defaults until Load or a change.
  static const std::vector<Action>& All();
  static const std::vector<Action>& Defaults();
  static const Action* Find(std::string_view action);

  // Down while a bound key or pad button is, or while something stands in for the action
  // (engine::Input::SetButton with its name: the mouse's fire buttons, tests, the monkey).
  static bool Held(std::string_view action);
  // The label of the action's first bound key, or empty when it has none.
  static std::string KeyHint(std::string_view action);
  static std::string PadHint(std::string_view action);

  // An empty key or pad clears the slot. Unknown actions and slots are ignored.
  static void SetKey(std::string_view action, std::size_t slot, const std::string& key);
  static void SetPad(std::string_view action, const std::string& pad);
  static void RestoreDefaults();
  static std::vector<Conflict> Conflicts();

  // $XDG_CONFIG_HOME/carcombat/controls.json.
  static std::filesystem::path UserFile();
  // Reads the player's bindings from `file` over the defaults, and saves there from then on.
  // A missing file is the defaults; a broken one is logged and read as the defaults (an entry
  // that does not make sense keeps its action's default). False when something was refused.
  static bool Load(const std::filesystem::path& file);
  // Writes the bindings to the file Load named (whole or not at all); false, with a log
  // line, when it cannot. Without a Load nothing is written.
  static bool Save();
};

}  // namespace game
