/*
 * Feeds SDL game controllers into the engine's input state. Handle sends added and removed events
 * to Open and Close, passes stick and trigger motion through Scaled into named Input axes, and
 * sets buttons in Input by name. Open and Close keep the map of open pads, which Rumble and the
 * destructor walk. Axis and button state carries no pad id, so several pads write to the same
 * values.
 */
#include "engine/window/Gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr float kDeadZone = 0.15f;
constexpr Uint16 kRumbleStrength = 0xA000;
constexpr Uint32 kRumbleMilliseconds = 180;

// Dividing by 32767 puts the lowest raw value, -32768, just below -1, hence the clamp. A raw 18841
// is about 0.575, which becomes (0.575 - 0.15) / 0.85 = 0.5.
float Scaled(Sint16 value) {
  const float unit = std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
  if (std::abs(unit) < kDeadZone) return 0.0f;
  // Full travel still reaches 1 after the dead zone.
  return std::copysign((std::abs(unit) - kDeadZone) / (1.0f - kDeadZone), unit);
}

void Axis(Uint8 axis, Sint16 value) {
  if (axis == SDL_CONTROLLER_AXIS_LEFTX) Input::SetAxis("Steer", Scaled(value));
  if (axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
    Input::SetAxis("Throttle", std::max(0.0f, Scaled(value)));
  if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT)
    Input::SetAxis("Brake", std::max(0.0f, Scaled(value)));
}

void Button(Uint8 button, bool down) {
  const char* name =
      SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
  if (!name) return;
  // A press taken as a capture stops here and does not reach the button state. Releases are not
  // offered, so they go straight through.
  if (down && Input::OfferCapture({Input::Pressed::Kind::PadButton, name})) return;
  Input::SetPadButton(name, down);
}

}  // namespace

Gamepads::Gamepads() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning(std::string("Gamepads are off: ") + SDL_GetError());
    return;
  }
  started_ = true;
  // Pads already plugged in arrive as "added" events too.
}

Gamepads::~Gamepads() {
  // Pads must close before the subsystem they belong to shuts down.
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::Open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    Log::Warning(std::string("Gamepad could not be opened: ") + SDL_GetError());
    return;
  }
  // An added event carries a device index but a removed one an instance id, so the map is keyed by
  // the id that Close will be given.
  const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  // Opening a pad that is already open only adds a reference in SDL, and this close gives that one
  // back.
  if (pads_.contains(id)) {
    SDL_GameControllerClose(pad);
    return;
  }
  pads_[id] = pad;
  const char* name = SDL_GameControllerName(pad);
  Log::Info("Gamepad connected: " + Log::ForLine(name ? name : "unnamed"));
}

void Gamepads::Close(int instanceId) {
  const auto found = pads_.find(instanceId);
  if (found == pads_.end()) return;
  SDL_GameControllerClose(static_cast<SDL_GameController*>(found->second));
  pads_.erase(found);
  // A pad pulled out mid-turn must not leave the car steering or firing.
  for (const char* axis : {"Steer", "Throttle", "Brake"}) Input::SetAxis(axis, 0.0f);
  Input::ReleasePadButtons();
  Log::Info("Gamepad disconnected");
}

bool Gamepads::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Open(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(event.cdevice.which);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      Axis(event.caxis.axis, event.caxis.value);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      Button(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    default:
      return false;
  }
}

void Gamepads::Rumble() {
  for (auto& [id, pad] : pads_)
    SDL_GameControllerRumble(static_cast<SDL_GameController*>(pad), kRumbleStrength,
                             kRumbleStrength, kRumbleMilliseconds);
}

}  // namespace engine
