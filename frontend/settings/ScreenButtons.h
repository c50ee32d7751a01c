#pragma once

#include <functional>
#include <map>
#include <string>

#include "audio/SoundManager.h"
#include "engine/ui/Button.h"
#include "foundation/GameDebugExtensions.h"
#include "ui/UiLayout.h"

namespace game {

// The click every settings button makes first, as the menu's buttons do.
inline void PlayButtonClick() {
  if (SoundManager* sound = SoundManager::Instance())
    sound->PlayOneShotClip(sound->buttonClickClip);
}

// Wires each "onClick" of a settings screen's layout to the screen's operation of that name;
// a request it cannot run is logged.
template <class Screen>
void WireScreenButtons(const UiLayout& layout, Screen& screen,
                       const std::map<std::string, std::function<void(Screen&)>>& operations) {
  for (const UiLayout::Request& request : layout.requests()) {
    const auto operation = operations.find(request.value);
    auto* button = request.object->GetComponent<engine::Button>();
    if (request.kind != "onClick" || operation == operations.end() || !button) {
      GameDebugExtensions::LogError(
          "'" + request.object->name + "' cannot run " + request.kind + " '" + request.value + "'",
          true);
      continue;
    }
    button->onClick.AddListener([ref = engine::Ref<Screen>(&screen), run = operation->second] {
      PlayButtonClick();
      if (Screen* target = ref.get()) run(*target);
    });
  }
}

}  // namespace game
