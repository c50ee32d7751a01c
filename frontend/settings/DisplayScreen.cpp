/*
 * Builds the panel from its layout and turns button presses into option changes. Apart from
 * Close(), a press run through Operations() sets a value in DisplayOptions and then calls
 * Refresh(), which redraws labels, highlights and sliders from the stored options, so the
 * component keeps no copy of them. The steppers for resolution, frame cap and UI scale share
 * Stepped(), which finds the entry nearest the present value and moves on from there. Dragging a
 * slider takes a shorter path: its listener writes to DisplayOptions without a Refresh().
 */
#include "frontend/settings/DisplayScreen.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "engine/Translation.h"
#include "engine/platform/Application.h"
#include "engine/platform/Display.h"
#include "engine/ui/Button.h"
#include "frontend/settings/DisplayOptions.h"
#include "frontend/settings/ScreenButtons.h"
#include "ui/ChoiceLook.h"
#include "ui/UiLayout.h"

namespace game {
namespace {

using Mode = engine::Display::Mode;
using Size = engine::Display::Size;

// Kept untranslated here; Refresh() passes them through engine::Tr on each redraw, so the labels
// use the language in force at that moment.
constexpr const char* kOn = engine::TrMark("ON");
constexpr const char* kOff = engine::TrMark("OFF");
constexpr const char* kFramesPerSecond = engine::TrMark("{1} FPS");
constexpr const char* kPercent = engine::TrMark("{1} %");

// The keys must equal the values of the layout's "onClick" requests: WireScreenButtons logs a name
// it cannot find here and leaves that button without a listener.
const std::map<std::string, std::function<void(DisplayScreen&)>>& Operations() {
  static const std::map<std::string, std::function<void(DisplayScreen&)>> operations{
      {"SetWindowed", &DisplayScreen::SetWindowed},
      {"SetFullScreen", &DisplayScreen::SetFullScreen},
      {"SetBorderless", &DisplayScreen::SetBorderless},
      {"PreviousResolution", &DisplayScreen::PreviousResolution},
      {"NextResolution", &DisplayScreen::NextResolution},
      {"ToggleVSync", &DisplayScreen::ToggleVSync},
      {"PreviousFrameCap", &DisplayScreen::PreviousFrameCap},
      {"NextFrameCap", &DisplayScreen::NextFrameCap},
      {"PreviousUiScale", &DisplayScreen::PreviousUiScale},
      {"NextUiScale", &DisplayScreen::NextUiScale},
      {"MusicDown", &DisplayScreen::MusicDown},
      {"MusicUp", &DisplayScreen::MusicUp},
      {"EffectsDown", &DisplayScreen::EffectsDown},
      {"EffectsUp", &DisplayScreen::EffectsUp},
      {"Close", &DisplayScreen::Close},
  };
  return operations;
}

// `store` is a plain function pointer, so the listener holds nothing of the screen. The result is
// null when the layout has no such slider, and Refresh() then skips it.
engine::Slider* Slider(const UiLayout& layout, const char* name, void (*store)(float)) {
  auto* slider = layout.FindComponent<engine::Slider>(name);
  if (slider) slider->onValueChanged.AddListener([store](float value) { store(value); });
  return slider;
}

// The resolution shown: the one chosen, else the window's own.
Size CurrentResolution() {
  if (const auto chosen = DisplayOptions::Resolution()) return *chosen;
  return {engine::Application::ScreenWidth(), engine::Application::ScreenHeight()};
}

// The entry `step` places from the one nearest `current`, kept within the list.
template <class T>
std::size_t Stepped(const std::vector<T>& choices, T current, int step) {
  // `choices` must hold at least one entry, or the clamp below would get an upper bound of -1. The
  // strict comparison keeps the earlier entry on a tie: with 30, 60, 120 and a current value of
  // 45, 30 and 60 are both 15 away, 30 wins, and a step of 1 gives 60.
  std::size_t nearest = 0;
  for (std::size_t i = 1; i < choices.size(); ++i)
    if (std::abs(static_cast<double>(choices[i]) - current) <
        std::abs(static_cast<double>(choices[nearest]) - current))
      nearest = i;
  // Signed, so that stepping back from index 0 gives -1, which the clamp returns to 0; an unsigned
  // index would wrap round to a huge one and land on the last entry.
  const long next = static_cast<long>(nearest) + step;
  return static_cast<std::size_t>(std::clamp(next, 0L, static_cast<long>(choices.size()) - 1));
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* shown = text.get()) shown->text = value;
}

}  // namespace

DisplayScreen& DisplayScreen::Build(engine::GameObject& panel) {
  // The panel is off while the component is added and filled in, so that OnEnable() finds its
  // references set when the panel comes back on. A panel that was hidden stays hidden.
  const bool shown = panel.activeSelf();
  panel.SetActive(false);
  const UiLayout layout("menu/display");
  if (engine::GameObject* root = layout.Find("displayScreen")) root->SetParent(&panel, false);
  auto& screen = panel.AddComponent<DisplayScreen>();
  screen.windowedButton = layout.Find("windowedButton");
  screen.fullScreenButton = layout.Find("fullScreenButton");
  screen.borderlessButton = layout.Find("borderlessButton");
  screen.resolutionValue = layout.FindComponent<engine::Text>("resolutionValue");
  // The vsync state is written on the button's own label, so the text is looked up beneath the
  // button.
  if (engine::GameObject* vsync = layout.Find("vSyncButton"))
    screen.vSyncValue = vsync->GetComponentInChildren<engine::Text>(true);
  screen.frameCapValue = layout.FindComponent<engine::Text>("frameCapValue");
  screen.uiScaleValue = layout.FindComponent<engine::Text>("uiScaleValue");
  screen.musicSlider = Slider(layout, "musicSlider", &DisplayOptions::SetMusicVolume);
  screen.effectsSlider = Slider(layout, "effectsSlider", &DisplayOptions::SetEffectsVolume);
  screen.SelectedButtonSprite = layout.settings().Text("SelectedButtonSprite", "");
  screen.UnSelectedButtonSprite = layout.settings().Text("UnSelectedButtonSprite", "");
  WireScreenButtons(layout, screen, Operations());
  panel.SetActive(shown);
  return screen;
}

void DisplayScreen::SetWindowed() {
  DisplayOptions::SetWindowMode(Mode::Windowed);
  Refresh();
}

void DisplayScreen::SetFullScreen() {
  DisplayOptions::SetWindowMode(Mode::FullScreen);
  Refresh();
}

void DisplayScreen::SetBorderless() {
  DisplayOptions::SetWindowMode(Mode::Borderless);
  Refresh();
}

// Through the display's modes, largest first: "previous" is the larger one.
void DisplayScreen::StepResolution(int step) {
  const std::vector<Size>& modes = engine::Display::Modes();
  // Stepped() needs a non-empty list; with no modes the resolution stays as it is.
  if (modes.empty()) return;
  const Size current = CurrentResolution();
  // Sizes are compared by pixel area, so a window size missing from the list still finds a
  // neighbour. With modes 1920 x 1080, 1600 x 900 and 1280 x 720, a 1500 x 900 window (1,350,000
  // pixels) is nearest 1600 x 900 (1,440,000), and a step of 1 goes to 1280 x 720.
  std::vector<long> areas;
  for (const Size& mode : modes) areas.push_back(static_cast<long>(mode.width) * mode.height);
  const std::size_t at = Stepped(areas, static_cast<long>(current.width) * current.height, step);
  DisplayOptions::SetResolution(modes[at]);
  Refresh();
}

void DisplayScreen::ToggleVSync() {
  DisplayOptions::SetVSync(!DisplayOptions::VSync());
  Refresh();
}

void DisplayScreen::StepFrameCap(int step) {
  const std::vector<int> caps(DisplayOptions::kFrameRateCaps.begin(),
                              DisplayOptions::kFrameRateCaps.end());
  // With no cap stored, stepping starts from the application's present target; a negative target
  // counts as 0.
  const int current = DisplayOptions::FrameRateCap() > 0
                          ? DisplayOptions::FrameRateCap()
                          : std::max(engine::Application::TargetFrameRate(), 0);
  DisplayOptions::SetFrameRateCap(caps[Stepped(caps, current, step)]);
  Refresh();
}

void DisplayScreen::StepUiScale(int step) {
  const std::vector<float> scales(DisplayOptions::kUiScales.begin(),
                                  DisplayOptions::kUiScales.end());
  // Matching the nearest entry means the stored float need not equal a listed scale exactly.
  DisplayOptions::SetUiScale(scales[Stepped(scales, DisplayOptions::UiScale(), step)]);
  Refresh();
}

void DisplayScreen::StepMusic(float step) {
  // The sum is not limited here: at 0.95 a step up passes 1.05 on. Refresh() then shows the value
  // read back, not the sum.
  DisplayOptions::SetMusicVolume(DisplayOptions::MusicVolume() + step);
  Refresh();
}

void DisplayScreen::StepEffects(float step) {
  DisplayOptions::SetEffectsVolume(DisplayOptions::EffectsVolume() + step);
  Refresh();
}

// Nothing to save or undo: each change went to DisplayOptions as it was made.
void DisplayScreen::Close() { gameObject().SetActive(false); }

void DisplayScreen::Refresh() {
  const Mode mode = DisplayOptions::WindowMode();
  for (const auto& [button, its] : {std::pair{windowedButton.get(), Mode::Windowed},
                                    {fullScreenButton.get(), Mode::FullScreen},
                                    {borderlessButton.get(), Mode::Borderless}})
    if (engine::Image* image = button ? button->GetComponent<engine::Image>() : nullptr)
      ShowChoice(*image, mode == its, SelectedButtonSprite, UnSelectedButtonSprite);
  const Size size = CurrentResolution();
  SetText(resolutionValue, std::to_string(size.width) + " x " + std::to_string(size.height));
  SetText(vSyncValue, engine::Tr(DisplayOptions::VSync() ? kOn : kOff));
  // A stored cap of 0 or less means that none was chosen, so the label shows the application's own
  // target.
  const int cap = DisplayOptions::FrameRateCap() > 0 ? DisplayOptions::FrameRateCap()
                                                     : engine::Application::TargetFrameRate();
  SetText(frameCapValue, engine::Fill(engine::Tr(kFramesPerSecond), {std::to_string(cap)}));
  // Rounded, because a product just under a whole number, such as 124.99999, would be cut to 124
  // by a plain cast.
  SetText(uiScaleValue,
          engine::Fill(
              engine::Tr(kPercent),
              {std::to_string(static_cast<int>(std::lround(DisplayOptions::UiScale() * 100)))}));
  // Without notifying, or the listener added in Slider() would write the value just read back into
  // DisplayOptions.
  if (engine::Slider* slider = musicSlider.get())
    slider->SetValueWithoutNotify(DisplayOptions::MusicVolume());
  if (engine::Slider* slider = effectsSlider.get())
    slider->SetValueWithoutNotify(DisplayOptions::EffectsVolume());
}

}  // namespace game
