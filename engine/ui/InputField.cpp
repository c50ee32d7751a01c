/*
 * Holds an entry field's text and routes each change through Set, which cuts it to the limit,
 * ignores text equal to the current one and then notifies if asked. Type goes through SetText, so
 * its PlayerAct encloses a second one.
 */
#include "engine/ui/InputField.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/replay/PlayerActions.h"

namespace engine {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Cut at a code point boundary so a name never ends in half a character.
std::string FirstCharacters(const std::string& text, int limit) {
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsContinuationByte(text[i])) continue;
    // Stops at the first character past the limit: with limit 2, "aéb" is cut at byte 3, where b
    // starts.
    if (count++ == limit) return text.substr(0, i);
  }
  return text;
}

}  // namespace

void InputField::SetCharacterLimit(int limit) {
  if (limit < 0) {
    Log::Warning("Input field '" + gameObject().name + "' ignored a character limit of " +
                 std::to_string(limit));
    return;
  }
  characterLimit_ = limit;
  // Fits the existing text to the new limit; listeners hear of it only if something was cut.
  Set(text_, true);
}

void InputField::SetText(const std::string& text) {
  const PlayerAct act("InputField.SetText", *this, text);
  Set(text, true);
}

bool InputField::Type(const std::string& typed) {
  if (!IsInteractable()) return false;
  const PlayerAct act("InputField.Type", *this, typed);
  SetText(text_ + typed);
  return true;
}

bool InputField::EndEdit() {
  if (!IsInteractable()) return false;
  const PlayerAct act("InputField.EndEdit", *this);
  onEndEdit.Invoke(text_);
  return true;
}

void InputField::Set(const std::string& text, bool notify) {
  std::string fitted = characterLimit_ > 0 ? FirstCharacters(text, characterLimit_) : text;
  if (fitted == text_) return;
  // Stored before notifying, so a listener that reads text() sees the new value.
  text_ = std::move(fitted);
  if (notify) onValueChanged.Invoke(text_);
}

}  // namespace engine
