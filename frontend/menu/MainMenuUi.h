#pragma once

namespace game {

class MainMenu;
class UiLayout;

// The menu scene's user interface, built from the layout "mainmenu" and the panel files it
// includes: the panels' components, the menu's references and the buttons' operations.
class MainMenuUi {
 public:
  static void AttachComponents(const UiLayout& layout);
  static void Bind(const UiLayout& layout, MainMenu& menu);
  static void WireButtons(const UiLayout& layout);
};

}  // namespace game
