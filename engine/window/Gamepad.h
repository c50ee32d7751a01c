#pragma once

#include <map>
#include <string>

union SDL_Event;

namespace engine {

// Game controllers through SDL's game-controller API, plugged in and out while the game
// runs. The left stick steers ("Steer" axis), the right and left triggers are "Throttle" and
// "Brake"; the buttons go into engine::Input by SDL's names ("a", "start"), which the game's
// bindings turn into actions.
class Gamepads {
 public:
  Gamepads();
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // True when the event was a controller's.
  bool Handle(const SDL_Event& event);
  // A short rumble on every connected pad.
  void Rumble();
  int connected() const { return static_cast<int>(pads_.size()); }

 private:
  void Open(int deviceIndex);
  void Close(int instanceId);

  bool started_ = false;
  std::map<int, void*> pads_;  // by joystick instance id
};

}  // namespace engine
