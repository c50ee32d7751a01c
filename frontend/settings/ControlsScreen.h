#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

// The controls screen: every action of ControlBindings with its two keys and its pad button,
// each a button. Pressing one waits for the next key (or pad button) and binds it; Escape
// keeps what was bound, Backspace clears it. Inputs bound to two actions are shown in red and
// named under the list; RESET TO DEFAULTS restores the defaults. Built from the layout
// "menu/controls" onto a panel, which BACK hides.
class ControlsScreen : public engine::Component {
 public:
  static constexpr int kPadSlot = 2;  // after the key slots

  struct Cell {
    std::string action;
    int slot = 0;  // 0 and 1 keys, kPadSlot the pad button
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> text;
  };

  std::vector<Cell> cells;
  engine::Ref<engine::Text> prompt, conflicts;
  engine::Color normalColour = engine::Color::White();
  engine::Color conflictColour{1.0f, 0.45f, 0.35f, 1.0f};
  engine::Color waitingColour{0.95f, 0.62f, 0.12f, 1.0f};

  static ControlsScreen& Build(engine::GameObject& panel);

  // Waits for the input of that cell.
  void Capture(std::size_t cell);
  void RestoreDefaults();
  void Close();
  // Shows the bindings as they are.
  void Refresh();
  bool waiting() const { return waiting_.has_value(); }

 protected:
  void OnEnable() override { Refresh(); }
  void OnDisable() override;
  void Update() override;

 private:
  void Take(const engine::Input::Pressed& pressed);
  std::string Shown(const Cell& cell) const;
  static std::tuple<std::string, bool, std::string> Input(const Cell& cell);

  std::optional<std::size_t> waiting_;
};

}  // namespace game
