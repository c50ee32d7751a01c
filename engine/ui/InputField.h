#pragma once

#include <string>

#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A one-line text entry. The limit counts characters (UTF-8 code points), 0 for none;
// text over it is cut. Listeners of onValueChanged hear only real changes.
class InputField : public Selectable {
 public:
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text) { Set(text, false); }
  int characterLimit() const { return characterLimit_; }
  // Negative limits are refused with a warning. Cuts the text already there.
  void SetCharacterLimit(int limit);

  // A player's keystrokes appended to the text, and the player finishing the edit. Both
  // refused while the field can't be operated.
  bool Type(const std::string& typed);
  bool EndEdit();

 private:
  void Set(const std::string& text, bool notify);

  std::string text_;
  int characterLimit_ = 0;
};

}  // namespace engine
