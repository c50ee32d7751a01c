/*
 * Replaces action names in braces with the label of their key or pad button. AttachAll() stores
 * the original wording in a component, because the formatted text has lost its braces and
 * OnEnable() needs them to format again.
 */
#include "frontend/settings/KeyHintText.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "frontend/settings/ControlBindings.h"

namespace game {

std::string KeyHintText::Format(std::string_view pattern) {
  std::string shown;
  std::size_t at = 0;
  while (at < pattern.size()) {
    const std::size_t open = pattern.find('{', at);
    const std::size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
    // An unclosed brace ends the search, and the rest is copied as it stands.
    if (close == std::string_view::npos) break;
    const std::string_view action = pattern.substr(open + 1, close - open - 1);
    shown.append(pattern.substr(at, open - at));
    // An unknown action keeps its braces, so AttachAll() sees no change and leaves such a text
    // alone.
    if (!ControlBindings::Find(action)) {
      shown.append(pattern.substr(open, close - open + 1));
    } else {
      const std::string key = ControlBindings::KeyHint(action);
      shown += key.empty() ? ControlBindings::PadHint(action) : key;
    }
    at = close + 1;
  }
  shown.append(pattern.substr(std::min(at, pattern.size())));
  return shown;
}

void KeyHintText::AttachAll(engine::GameObject& root) {
  root.ForEachInTree([](engine::GameObject& object) {
    auto* text = object.GetComponent<engine::Text>();
    if (!text || Format(text->text) == text->text) return;
    const std::string pattern = text->text;
    text->text = Format(pattern);
    object.AddComponent<KeyHintText>().pattern = pattern;
  });
}

void KeyHintText::OnEnable() {
  if (auto* text = GetComponent<engine::Text>()) text->text = Format(pattern);
}

}  // namespace game
