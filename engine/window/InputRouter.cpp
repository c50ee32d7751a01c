#include "engine/window/InputRouter.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Static.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/window/UiPointer.h"

namespace engine {
namespace {

Static<Ref<InputField>> editing{};

constexpr float kWheelStep = 0.1f;  // of a scroll bar's travel per notch

// SDL counts left, middle, right from 1; the engine's mouse buttons are left, right, middle.
int EngineMouseButton(int sdlButton) {
  if (sdlButton == SDL_BUTTON_RIGHT) return 1;
  if (sdlButton == SDL_BUTTON_MIDDLE) return 2;
  return sdlButton - 1;
}

glm::vec2 WindowSize(int width, int height) {
  return {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

// Where along the widget's width the pointer is, 0..1.
float Along(const Component& widget, glm::vec2 pixelFromTop, glm::vec2 window) {
  auto* rect = widget.GetComponent<RectTransform>();
  auto* canvasObject = widget.gameObject().GetComponentInParent<Canvas>();
  if (!rect || !canvasObject) return 0.0f;
  const CanvasFit fit = CanvasFit::Of(*canvasObject, window);
  const Rect area = rect->ScreenRect(fit.size);
  if (area.width <= 0.0f) return 0.0f;
  const float x = fit.ToCanvas(pixelFromTop, window).x;
  return std::clamp((x - area.x) / area.width, 0.0f, 1.0f);
}

void Drag(Selectable& widget, glm::vec2 pixelFromTop, glm::vec2 window) {
  if (!widget.IsInteractable()) return;
  const float along = Along(widget, pixelFromTop, window);
  if (auto* slider = dynamic_cast<Slider*>(&widget))
    slider->SetValue(slider->minValue() + along * (slider->maxValue() - slider->minValue()));
  else if (auto* scrollbar = dynamic_cast<Scrollbar*>(&widget))
    scrollbar->SetValue(along);
}

void Click(Selectable& widget) {
  if (auto* button = dynamic_cast<Button*>(&widget)) button->Press();
  if (auto* toggle = dynamic_cast<Toggle*>(&widget)) toggle->Press();
  if (auto* field = dynamic_cast<InputField*>(&widget); field && field->IsInteractable())
    editing = Ref<InputField>(field);
}

void PointerDown(int button, glm::vec2 pixelFromTop, glm::vec2 window) {
  const UiPointer::Hit hit = UiPointer::HitAt(pixelFromTop, window);
  if (!hit.object) {
    // Off the widgets and panels the mouse buttons fire.
    if (button == SDL_BUTTON_LEFT) Input::SetButton("Fire1", true);
    if (button == SDL_BUTTON_RIGHT) Input::SetButton("Fire2", true);
    return;
  }
  Selectable* widget = hit.widget;
  if (button != SDL_BUTTON_LEFT || !widget) return;
  UiPointer::SetPressed(widget);
  Drag(*widget, pixelFromTop, window);
}

void PointerUp(int button, glm::vec2 pixelFromTop, glm::vec2 window) {
  if (button == SDL_BUTTON_RIGHT) Input::SetButton("Fire2", false);
  if (button != SDL_BUTTON_LEFT) return;
  Selectable* pressedWidget = UiPointer::Pressed();
  if (!pressedWidget) Input::SetButton("Fire1", false);
  UiPointer::SetPressed(nullptr);
  // A press dragged off the widget is a change of mind, not a click.
  if (pressedWidget && pressedWidget == UiPointer::TopmostAt(pixelFromTop, window))
    Click(*pressedWidget);
}

// The wheel moves the scroll bar under the pointer, or the one of the view it is over.
void Wheel(float notches, glm::vec2 pixelFromTop, glm::vec2 window) {
  Selectable* widget = UiPointer::TopmostAt(pixelFromTop, window);
  auto* bar = dynamic_cast<Scrollbar*>(widget);
  for (GameObject* up = widget ? widget->gameObject().parent() : nullptr; up && !bar;
       up = up->parent())
    bar = up->GetComponentInChildren<Scrollbar>();
  if (!bar || !bar->IsInteractable()) return;
  bar->SetValue(std::clamp(bar->value() + notches * kWheelStep, 0.0f, 1.0f));
}

void EraseLastCharacter(InputField& field) {
  std::string text = field.text();
  if (text.empty()) return;
  std::size_t end = text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.erase(end);
  field.SetText(text);
}

// What the player's layout prints on the key at that place, e.g. "Z" where a US keyboard
// has "W" on an AZERTY one.
std::string LabelOf(std::string_view place) {
  const SDL_Scancode scancode = SDL_GetScancodeFromName(std::string(place).c_str());
  if (scancode == SDL_SCANCODE_UNKNOWN) return {};
  const SDL_Keycode key = SDL_GetKeyFromScancode(scancode);
  return key == SDLK_UNKNOWN ? std::string() : SDL_GetKeyName(key);
}

// Keys go in by place (scancode), so the game's bindings sit where they are meant to on
// every layout; text typing still reads the layout's own keys.
void Key(const SDL_KeyboardEvent& key, bool down) {
  const std::string place = SDL_GetScancodeName(key.keysym.scancode);
  if (!place.empty()) {
    if (down && !key.repeat && Input::OfferCapture({Input::Pressed::Kind::Key, place})) return;
    Input::SetKey(place, down);
  }
  InputField* field = editing.get().get();
  if (!down || !field) return;
  if (key.keysym.sym == SDLK_BACKSPACE && field->IsInteractable()) EraseLastCharacter(*field);
  if (key.keysym.sym == SDLK_RETURN) {
    field->EndEdit();
    editing = Ref<InputField>();
  }
}

}  // namespace

InputRouter::InputRouter() { Input::SetKeyLabeler(LabelOf); }

InputRouter::~InputRouter() { Input::SetKeyLabeler(nullptr); }

bool InputRouter::Handle(const SDL_Event& event, int pixelWidth, int pixelHeight) {
  const glm::vec2 window = WindowSize(pixelWidth, pixelHeight);
  switch (event.type) {
    case SDL_QUIT:
      return true;
    case SDL_WINDOWEVENT:
      return event.window.event == SDL_WINDOWEVENT_CLOSE;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      Key(event.key, event.type == SDL_KEYDOWN);
      return false;
    case SDL_TEXTINPUT:
      if (InputField* field = editing.get().get()) field->Type(event.text.text);
      return false;
    case SDL_MOUSEMOTION: {
      const glm::vec2 at{static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
      Input::SetMousePosition({at.x, window.y - at.y});
      if (Selectable* widget = UiPointer::Pressed()) Drag(*widget, at, window);
      return false;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const glm::vec2 at{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      Input::SetMousePosition({at.x, window.y - at.y});
      Input::SetMouseButton(EngineMouseButton(event.button.button), down);
      if (down)
        PointerDown(event.button.button, at, window);
      else
        PointerUp(event.button.button, at, window);
      return false;
    }
    case SDL_MOUSEWHEEL: {
      const glm::vec2 mouse = Input::mousePosition();
      Wheel(event.wheel.preciseY, {mouse.x, window.y - mouse.y}, window);
      return false;
    }
    default:
      return false;
  }
}

void InputRouter::BeginFrame() {
  // A widget hidden under the finger lets go, so it is not pressed again when it comes back.
  if (Selectable* widget = UiPointer::Pressed(); widget && !widget->isActiveAndEnabled())
    UiPointer::SetPressed(nullptr);
  if (InputField* field = editing.get().get(); field && !field->IsInteractable())
    editing = Ref<InputField>();
}

}  // namespace engine
