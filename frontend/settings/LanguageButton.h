#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

namespace game {

class UiLayout;

// The settings' language button: shows the language chosen and, tapped, takes the next one
// (the system's, English, then each catalogue) and opens the menu again in it, at the
// settings.
class LanguageButton : public engine::Component {
 public:
  engine::Ref<engine::Text> label;

  // Puts the button on the layout's "languageButton", if it has one.
  static void Attach(const UiLayout& layout);
  // True once after a change of language reloaded the menu: it opens at the settings.
  static bool TakeReopenSettings();

  void OnEnable() override;
  void Next();
};

}  // namespace game
