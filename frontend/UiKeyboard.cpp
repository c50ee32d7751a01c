#include "frontend/UiKeyboard.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/UiPointer.h"

namespace game {
namespace {

// The keys and pad buttons the menus answer, in UiKeyboard::held_'s order.
struct MenuInput {
  bool pad;
  const char* name;
};
constexpr MenuInput kInputs[] = {{false, "Tab"},    {false, "Right"}, {false, "Down"},
                                 {false, "Left"},   {false, "Up"},    {false, "Return"},
                                 {true, "dpright"}, {true, "dpdown"}, {true, "dpleft"},
                                 {true, "dpup"},    {true, "a"}};

bool Down(bool pad, const char* name) {
  return pad ? engine::Input::GetPadButton(name) : engine::Input::GetKey(name);
}

bool FillsParent(const engine::GameObject& object) {
  const auto* rect = object.GetComponent<engine::RectTransform>();
  return !rect || (rect->anchorMin == glm::vec2(0.0f) && rect->anchorMax == glm::vec2(1.0f) &&
                   rect->sizeDelta == glm::vec2(0.0f));
}

// A panel image that covers the whole screen and takes the taps there (confetti does not):
// it and every parent fill their parents.
bool FullScreenPanel(const engine::GameObject& object) {
  const auto* image = object.GetComponent<engine::Image>();
  if (!image || !image->raycastTarget || object.GetComponent<engine::Button>()) return false;
  for (const engine::GameObject* at = &object; at; at = at->parent())
    if (!FillsParent(*at)) return false;
  return true;
}

// The last full-screen panel in drawing order (canvases by sorting order) is the one on top.
engine::GameObject* TopPanel() {
  engine::GameObject* top = nullptr;
  for (engine::Canvas* canvas : engine::UiPointer::DrawOrder())
    canvas->gameObject().ForEachInTree(
        [&](engine::GameObject& object) {
          if (FullScreenPanel(object)) top = &object;
        },
        false);
  return top;
}

// The buttons of the panel a finger could reach: none hidden under a smaller panel on it.
std::vector<engine::Button*> ButtonsOn(engine::GameObject& panel) {
  std::vector<engine::Button*> buttons;
  for (engine::Button* button : panel.GetComponentsInChildren<engine::Button>())
    if (button->IsInteractable() && !engine::UiPointer::Covering(*button))
      buttons.push_back(button);
  return buttons;
}

bool IsWayBack(const engine::Button& button) {
  std::string name = button.gameObject().name;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* word : {"back", "close", "no", "resume"})
    if (name.find(word) != std::string::npos) return true;
  return false;
}

}  // namespace

// True on the frame the key or pad button goes down.
bool UiKeyboard::Pressed(const char* name) {
  const auto at = std::find_if(std::begin(kInputs), std::end(kInputs), [&](const MenuInput& input) {
    return std::string(input.name) == name;
  });
  bool& held = held_[static_cast<std::size_t>(at - std::begin(kInputs))];
  const bool down = Down(at->pad, at->name);
  const bool pressed = down && !held;
  held = down;
  return pressed;
}

void UiKeyboard::Update() {
  // A screen waiting for a key to bind takes the keys itself.
  if (engine::Input::Capturing()) return;
  const bool next =
      Pressed("Tab") | Pressed("Right") | Pressed("Down") | Pressed("dpright") | Pressed("dpdown");
  const bool previous = Pressed("Left") | Pressed("Up") | Pressed("dpleft") | Pressed("dpup");
  const bool tap = Pressed("Return") | Pressed("a");
  const bool back = engine::Input::GetKey("Escape") || engine::Input::GetPadButton("b");
  engine::GameObject* panel = TopPanel();
  // A panel that only came up this frame (the pause panel, opened by the same Escape) waits
  // for the next key.
  const bool settled = panel && panel == lastTop_.get();
  lastTop_ = panel;
  const std::vector<engine::Button*> buttons =
      settled ? ButtonsOn(*panel) : std::vector<engine::Button*>{};
  auto at = std::find(buttons.begin(), buttons.end(), focused_.get());
  if (at == buttons.end()) Highlight(nullptr);
  if (buttons.empty()) {
    heldBack_ = back;
    return;
  }
  if (next || previous) {
    const long count = static_cast<long>(buttons.size());
    long index = at == buttons.end() ? (next ? -1 : 0) : at - buttons.begin();
    index = (index + (next ? 1 : -1) + count) % count;
    Highlight(buttons[static_cast<std::size_t>(index)]);
  }
  if (tap && focused_) engine::UiPointer::Tap(*focused_);
  if (back && !heldBack_) {
    const auto way = std::find_if(buttons.begin(), buttons.end(),
                                  [](const engine::Button* b) { return IsWayBack(*b); });
    if (way != buttons.end()) engine::UiPointer::Tap(**way);
  }
  heldBack_ = back;
}

void UiKeyboard::Highlight(engine::Button* button) {
  if (engine::Button* old = focused_.get())
    if (auto* image = old->GetComponent<engine::Image>()) image->color = focusedWas_;
  focused_ = button;
  if (!button) return;
  if (auto* image = button->GetComponent<engine::Image>()) {
    focusedWas_ = image->color;
    image->color = focusColor;
  }
}

}  // namespace game
