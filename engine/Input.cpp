#include "engine/Input.h"

#include <array>
#include <map>
#include <set>

#include "engine/Static.h"

namespace engine {
namespace {
struct InputState : InputSnapshot {
  std::vector<Touch> touches;
};
Static<InputState> state;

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
  const auto found = state->axes.find(name);
  return found == state->axes.end() ? 0.0f : found->second;
}
void Input::SetAxis(const std::string& name, float value) { state->axes[name] = value; }
bool Input::GetKey(const std::string& key) { return state->keys.contains(key); }
void Input::SetKey(const std::string& key, bool down) { SetMember(state->keys, key, down); }
glm::vec2 Input::mousePosition() { return state->mouse; }
void Input::SetMousePosition(glm::vec2 position) { state->mouse = position; }
bool Input::GetMouseButton(int button) {
  return button >= 0 && button < 3 && state->mouseButtons[static_cast<std::size_t>(button)];
}
void Input::SetMouseButton(int button, bool down) {
  if (button >= 0 && button < 3) state->mouseButtons[static_cast<std::size_t>(button)] = down;
}
InputSnapshot Input::Snapshot() { return state.get(); }
const std::vector<Touch>& Input::touches() { return state->touches; }
void Input::SetTouches(std::vector<Touch> touches) { state->touches = std::move(touches); }

}  // namespace engine
