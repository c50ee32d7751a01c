#pragma once

union SDL_Event;

namespace engine {

// Turns window events into the engine's input state: keys by their place into engine::Input
// (the mouse buttons off the widgets as "Fire1" and "Fire2"), and taps and clicks on the
// on-screen widgets (engine::Button::Press, held buttons, toggles, sliders). While it lives,
// Input::KeyLabel names keys as the player's layout does.
class InputRouter {
 public:
  InputRouter();
  ~InputRouter();
  InputRouter(const InputRouter&) = delete;
  InputRouter& operator=(const InputRouter&) = delete;

  // Returns true when the event asked to quit (window closed).
  bool Handle(const SDL_Event& event, int pixelWidth, int pixelHeight);
  // Called once per frame before the engine ticks: keyboard driving, held buttons.
  void BeginFrame();
};

}  // namespace engine
