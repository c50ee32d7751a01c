/*
 * Holds the current input in one shared state that setters write and getters read back. Buttons,
 * keys and pad buttons are sets of the names held down, so a name that was never set simply reads
 * as up. Beside them runs a small capture exchange: StartCapture arms it, OfferCapture takes one
 * press and disarms it, and TakeCaptured hands that press over.
 */
#include "engine/Input.h"

#include <array>
#include <map>
#include <set>
#include <utility>

#include "engine/Static.h"
#include "engine/Translation.h"

namespace engine {
namespace {
struct InputState {
  std::set<std::string> buttons;
  std::set<std::string> keys;
  std::set<std::string> padButtons;
  bool capturing = false;
  std::optional<Input::Pressed> captured;
  // May be empty; KeyLabel then falls back to the key's own name.
  std::function<std::string(std::string_view)> labeler;
  std::map<std::string, float> axes;
  glm::vec2 mouse{0.0f};
  std::array<bool, 3> mouseButtons{};
  std::vector<Touch> touches;
};
Static<InputState> state;

// Repeating a press or a release changes nothing, so callers need not track the earlier state.
void SetMember(std::set<std::string>& set, const std::string& name, bool down) {
  if (down)
    set.insert(name);
  else
    set.erase(name);
}
}  // namespace

bool Input::GetButton(const std::string& name) { return state->buttons.contains(name); }
void Input::SetButton(const std::string& name, bool down) { SetMember(state->buttons, name, down); }
float Input::GetAxis(const std::string& name) {
  // Looked up with find because operator[] would add an entry for each name merely asked about,
  // and Snapshot would then copy it.
  const auto found = state->axes.find(name);
  return found == state->axes.end() ? 0.0f : found->second;
}
void Input::SetAxis(const std::string& name, float value) { state->axes[name] = value; }
bool Input::GetKey(const std::string& key) { return state->keys.contains(key); }
void Input::SetKey(const std::string& key, bool down) { SetMember(state->keys, key, down); }
bool Input::GetPadButton(const std::string& name) { return state->padButtons.contains(name); }
void Input::SetPadButton(const std::string& name, bool down) {
  SetMember(state->padButtons, name, down);
}
// Axes are left as they were; only the button set is emptied.
void Input::ReleasePadButtons() { state->padButtons.clear(); }

namespace {
// SDL's game-controller button names and what the game shows for each (a letter or a short
// name is what the pad prints; the words are translated).
const std::vector<std::pair<std::string, std::string>>& PadButtons() {
  static const std::vector<std::pair<std::string, std::string>> buttons{
      {"a", "A"},
      {"b", "B"},
      {"x", "X"},
      {"y", "Y"},
      {"back", TrMark("Back")},
      {"guide", TrMark("Guide")},
      {"start", TrMark("Start")},
      {"leftstick", "L3"},
      {"rightstick", "R3"},
      {"leftshoulder", TrMark("LB")},
      {"rightshoulder", TrMark("RB")},
      {"dpup", TrMark("D-pad up")},
      {"dpdown", TrMark("D-pad down")},
      {"dpleft", TrMark("D-pad left")},
      {"dpright", TrMark("D-pad right")},
      {"misc1", TrMark("Misc")},
      {"paddle1", TrMark("Paddle 1")},
      {"paddle2", TrMark("Paddle 2")},
      {"paddle3", TrMark("Paddle 3")},
      {"paddle4", TrMark("Paddle 4")},
      {"touchpad", TrMark("Touchpad")},
  };
  return buttons;
}
}  // namespace

const std::vector<std::string>& Input::PadButtonNames() {
  // Built once, in table order, so the returned reference stays valid between calls.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const auto& [name, label] : PadButtons()) all.push_back(name);
    return all;
  }();
  return names;
}

// Tr runs at each lookup, not when the static table is built.
std::string Input::PadButtonLabel(std::string_view name) {
  for (const auto& [known, label] : PadButtons())
    if (known == name) return Tr(label);
  return std::string(name);
}

void Input::StartCapture() {
  state->capturing = true;
  // Drops a press left uncollected by an earlier capture, so the new one cannot receive it.
  state->captured.reset();
}
void Input::StopCapture() { state->capturing = false; }
bool Input::Capturing() { return state->capturing; }
// Only the first press is taken: if "a" and then "b" are offered, "a" is kept and "b" returns
// false, leaving it to the caller.
bool Input::OfferCapture(Pressed pressed) {
  if (!state->capturing) return false;
  state->captured = std::move(pressed);
  state->capturing = false;
  return true;
}
// The exchange leaves nothing behind, so a second call returns nullopt until another press is
// captured.
std::optional<Input::Pressed> Input::TakeCaptured() { return std::exchange(state->captured, {}); }

std::string Input::KeyLabel(std::string_view key) {
  // An empty label counts as no answer and falls through to the key's name.
  if (state->labeler)
    if (std::string label = state->labeler(key); !label.empty()) return label;
  return std::string(key);
}
void Input::SetKeyLabeler(std::function<std::string(std::string_view)> labeler) {
  state->labeler = std::move(labeler);
}

glm::vec2 Input::mousePosition() { return state->mouse; }
void Input::SetMousePosition(glm::vec2 position) { state->mouse = position; }
bool Input::GetMouseButton(int button) {
  // The range is checked before the cast, since -1 would become a huge index; buttons outside 0 to
  // 2 read as up.
  return button >= 0 && button < 3 && state->mouseButtons[static_cast<std::size_t>(button)];
}
void Input::SetMouseButton(int button, bool down) {
  if (button >= 0 && button < 3) state->mouseButtons[static_cast<std::size_t>(button)] = down;
}
// Copies the state, so later setters leave the snapshot alone. Touches and the capture are not
// part of it.
InputSnapshot Input::Snapshot() {
  return {state->buttons, state->keys,  state->padButtons,
          state->axes,    state->mouse, state->mouseButtons};
}
const std::vector<Touch>& Input::touches() { return state->touches; }
// Replaces the whole list, so a finger absent from the new one is gone; don't keep pointers to
// single touches across this call.
void Input::SetTouches(std::vector<Touch> touches) { state->touches = std::move(touches); }

}  // namespace engine
