/*
 * Stores the window and sound options under persistent keys and passes them on to the engine. The
 * setters write the key first, and several then read it back through the getter, so what is
 * applied has been through the getter's checks. Apply does the same for the stored values at
 * launch. A resolution or frame-rate cap that is not positive counts as not chosen, and the
 * engine's own is left alone.
 */
#include "frontend/settings/DisplayOptions.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Application.h"
#include "persistence/ListenerSettings.h"
#include "persistence/PersistentKeys.h"

namespace game {
namespace {

// NaN and infinities become 1; they are caught first because clamping cannot bring NaN into range.
// Finite values are clamped, so -0.5 gives 0.
float Unit(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f; }

}  // namespace

void DisplayOptions::Apply() {
  // Also applies the stored resolution, if there is one, which is why Apply has no call for it.
  SetWindowMode(WindowMode());
  engine::Display::SetVSync(VSync());
  engine::Display::SetUiScale(UiScale());
  if (const int cap = FrameRateCap(); cap > 0) engine::Application::SetTargetFrameRate(cap);
  ListenerSettings::Apply();
}

engine::Display::Mode DisplayOptions::WindowMode() {
  return static_cast<engine::Display::Mode>(keys::windowMode.Get());
}
// The chosen size goes with the switch: a full screen takes it as its display mode, and a
// window comes back to it rather than to the size the full screen had.
void DisplayOptions::SetWindowMode(engine::Display::Mode mode) {
  keys::windowMode.Set(static_cast<int>(mode));
  if (const auto size = Resolution())
    engine::Application::SetResolution(size->width, size->height,
                                       WindowMode() != engine::Display::Mode::Windowed);
  engine::Display::SetWindowMode(WindowMode());
}

void DisplayOptions::ToggleFullScreen() {
  SetWindowMode(WindowMode() == engine::Display::Mode::Windowed ? engine::Display::Mode::Borderless
                                                                : engine::Display::Mode::Windowed);
}

std::optional<engine::Display::Size> DisplayOptions::Resolution() {
  const engine::Display::Size size{keys::resolutionWidth.Get(), keys::resolutionHeight.Get()};
  // Both sides must be positive: 1920 by 0 counts as no choice.
  if (size.width <= 0 || size.height <= 0) return std::nullopt;
  return size;
}
void DisplayOptions::SetResolution(engine::Display::Size size) {
  keys::resolutionWidth.Set(size.width);
  keys::resolutionHeight.Set(size.height);
  // An unusable size is stored but not applied; the window keeps its size, and Resolution is empty
  // from then on.
  if (const auto stored = Resolution())
    engine::Application::SetResolution(stored->width, stored->height,
                                       WindowMode() != engine::Display::Mode::Windowed);
}

bool DisplayOptions::VSync() { return keys::vSync.Get(); }
void DisplayOptions::SetVSync(bool on) {
  keys::vSync.Set(on);
  engine::Display::SetVSync(on);
}

int DisplayOptions::FrameRateCap() { return keys::frameRateCap.Get(); }
void DisplayOptions::SetFrameRateCap(int framesPerSecond) {
  keys::frameRateCap.Set(framesPerSecond);
  if (const int cap = FrameRateCap(); cap > 0) engine::Application::SetTargetFrameRate(cap);
}

float DisplayOptions::UiScale() {
  const float stored = ListenerSettings::StoredUnit(keys::uiScale.name, keys::uiScale.fallback);
  // The lower bound is held on reading too, for a stored scale that did not come through
  // SetUiScale.
  return std::max(stored, engine::Display::kMinUiScale);
}
void DisplayOptions::SetUiScale(float scale) {
  // Unit runs first, so NaN ends as 1, while 0 is raised to kMinUiScale.
  keys::uiScale.Set(std::clamp(Unit(scale), engine::Display::kMinUiScale, 1.0f));
  engine::Display::SetUiScale(UiScale());
}

float DisplayOptions::MusicVolume() {
  return ListenerSettings::StoredUnit(keys::musicVolume.name, 1.0f);
}
void DisplayOptions::SetMusicVolume(float volume) {
  keys::musicVolume.Set(Unit(volume));
  // Apply is given no volume, so the key has to be set before this call.
  ListenerSettings::Apply();
}

float DisplayOptions::EffectsVolume() {
  return ListenerSettings::StoredUnit(keys::sfxVolume.name, 1.0f);
}
void DisplayOptions::SetEffectsVolume(float volume) {
  keys::sfxVolume.Set(Unit(volume));
  ListenerSettings::Apply();
}

}  // namespace game
