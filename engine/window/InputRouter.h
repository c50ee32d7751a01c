#pragma once

union SDL_Event;

namespace engine {

// Turns window events into the engine's input state: keys and bindings into engine::Input
// (buttons "Fire1", "Fire2" and the game's named actions), and taps and clicks on the
// on-screen widgets (engine::Button::Press, held buttons, toggles, sliders).
class InputRouter {
 public:
  // Returns true when the event asked to quit (window closed).
  bool Handle(const SDL_Event& event, int pixelWidth, int pixelHeight);
  // Called once per frame before the engine ticks: keyboard driving, held buttons.
  void BeginFrame();
};

}  // namespace engine
