/*
 * Stores the player's window mode, vsync, interface scale and the list of resolutions for others
 * to read; nothing here touches a window.
 */
#include "engine/platform/Display.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Static.h"

namespace engine {
namespace {

struct State {
  Display::Mode mode = Display::Mode::Windowed;
  bool vsync = false;
  float uiScale = 1.0f;
  std::vector<Display::Size> modes{
      {2560, 1440}, {1920, 1080}, {1600, 900}, {1366, 768}, {1280, 720}};
};

Static<State> state;

}  // namespace

Display::Mode Display::WindowMode() { return state->mode; }
void Display::SetWindowMode(Mode mode) { state->mode = mode; }
bool Display::VSync() { return state->vsync; }
void Display::SetVSync(bool on) { state->vsync = on; }
float Display::UiScale() { return state->uiScale; }
void Display::SetUiScale(float scale) {
  // Clamping would let NaN through, so non-finite values become 1 first; 0.5 is raised to 0.7 and
  // 1.5 cut to 1.
  state->uiScale = std::isfinite(scale) ? std::clamp(scale, kMinUiScale, 1.0f) : 1.0f;
}
const std::vector<Display::Size>& Display::Modes() { return state->modes; }
void Display::SetModes(std::vector<Size> modes) {
  // An empty list is ignored, so Modes() keeps at least one entry.
  if (!modes.empty()) state->modes = std::move(modes);
}

}  // namespace engine
