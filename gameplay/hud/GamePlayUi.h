#pragma once

namespace game {

class GameController;
class UiLayout;
struct UI;

// The gameplay scene's user interface, built from the layout "gameplay": the UI holder's
// references (each widget is named after its field), the panels' own components, and the
// buttons wired to the controller's operations.
class GamePlayUi {
 public:
  static void Bind(const UiLayout& layout, UI& ui);
  static void AttachComponents(const UiLayout& layout);
  static void WireButtons(const UiLayout& layout, GameController& controller);
};

}  // namespace game
