/*
 * Assembles the settings screen under a given panel and connects its widgets to the SettingManager
 * it adds there. Build loads the layout, hands the manager its panels, switches, sliders and
 * quality buttons, then passes the Operations table to WireScreenButtons. The controls and display
 * screens are built last, on hidden child panels that the table's Open entries switch on by name.
 */
#include "frontend/settings/SettingsScreen.h"

#include <functional>
#include <map>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "frontend/settings/ControlsScreen.h"
#include "frontend/settings/DisplayScreen.h"
#include "frontend/settings/LanguageButton.h"
#include "frontend/settings/ScreenButtons.h"
#include "frontend/settings/SettingManager.h"
#include "ui/UiLayout.h"

namespace game {
namespace {

using Operation = std::function<void(SettingManager&)>;

// The screens the settings lead to, each on a panel of its own over the settings.
constexpr const char* kControlsPanel = "controlsPanel";
// AddPanel creates the panels under the same constants that Open searches for, so the two sides
// can't drift apart.
constexpr const char* kDisplayPanel = "displayPanel";

// Searches below the manager's own object, which is why the panels must be children of the
// settings panel; a name that isn't found is ignored.
void Open(const SettingManager& screen, const char* panel) {
  if (engine::GameObject* found = screen.gameObject().FindChild(panel)) found->SetActive(true);
}

// A full-screen panel over the settings, hidden until its button opens it.
engine::GameObject& AddPanel(engine::GameObject& settingsPanel, const char* name) {
  // Anchors from (0, 0) to (1, 1) make the panel follow its parent's size.
  auto& panel = engine::GameObject::Create(name, &settingsPanel);
  engine::RectTransform::AddTo(panel, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f});
  panel.SetActive(false);
  return panel;
}

// Built on the first call and then shared. The entries take the manager as an argument and capture
// nothing, so one table serves any number of screens.
const std::map<std::string, Operation>& Operations() {
  static const std::map<std::string, Operation> operations{
      {"ToggleSound", [](SettingManager& screen) { screen.ToggleSound(); }},
      {"ToggleMusic", [](SettingManager& screen) { screen.ToggleMusic(); }},
      {"ToggleVibration", [](SettingManager& screen) { screen.ToggleVibration(); }},
      {"SetQuality0", [](SettingManager& screen) { screen.SetQuality(0); }},
      {"SetQuality1", [](SettingManager& screen) { screen.SetQuality(1); }},
      {"SetQuality2", [](SettingManager& screen) { screen.SetQuality(2); }},
      {"CloseSettingsPanel", [](SettingManager& screen) { screen.CloseSettingsPanel(); }},
      {"OpenControls", [](SettingManager& screen) { Open(screen, kControlsPanel); }},
      {"OpenDisplay", [](SettingManager& screen) { Open(screen, kDisplayPanel); }},
  };
  return operations;
}

// The switches only show their state; the buttons beside them toggle it.
engine::Scrollbar* Switch(const UiLayout& layout, const char* name) {
  // A layout without this object yields null, and the manager's field is then left empty.
  engine::GameObject* object = layout.Find(name);
  if (!object) return nullptr;
  auto& bar = object->AddComponent<engine::Scrollbar>();
  bar.interactable = false;
  return &bar;
}

// Finds a slider that the layout already holds, unlike Switch, which adds its component, and makes
// each change call `store` on the manager.
engine::Slider* Slider(const UiLayout& layout, const char* name, void (SettingManager::*store)(),
                       SettingManager& screen) {
  auto* slider = layout.FindComponent<engine::Slider>(name);
  if (slider)
    slider->onValueChanged.AddListener([ref = engine::Ref<SettingManager>(screen), store](float) {
      // The Ref is checked at every change, so a slider that outlives the manager does nothing.
      // The new value is not passed on, as `store` takes no argument.
      if (SettingManager* target = ref.get()) (target->*store)();
    });
  return slider;
}

}  // namespace

SettingManager& SettingsScreen::Build(engine::GameObject& settingsPanel,
                                      engine::GameObject* mainMenuPanel,
                                      engine::GameObject* timeManagerPanel) {
  // The panel's state is remembered and put back at the end, so building neither opens nor closes
  // the screen.
  const bool shown = settingsPanel.activeSelf();
  // Kept inactive while it is filled, so the manager isn't shown before its widgets are assigned.
  settingsPanel.SetActive(false);
  const UiLayout layout("menu/settings");
  if (engine::GameObject* screenRoot = layout.Find("settingsScreen"))
    screenRoot->SetParent(&settingsPanel, false);
  auto& screen = settingsPanel.AddComponent<SettingManager>();
  screen.SettingsPanel = &settingsPanel;
  screen.MainMenuPanel = mainMenuPanel;
  screen.TimeManagerPanel = timeManagerPanel;
  screen.soundToggle = Switch(layout, "soundToggle");
  screen.musicToggle = Switch(layout, "musicToggle");
  screen.vibrationToggle = Switch(layout, "vibrationToggle");
  // The cast picks the SetVolume that takes no argument, the signature Slider expects.
  screen.volumeSlider =
      Slider(layout, "volumeSlider",
             static_cast<void (SettingManager::*)()>(&SettingManager::SetVolume), screen);
  screen.sensitivitySlider =
      Slider(layout, "sensitivitySlider",
             static_cast<void (SettingManager::*)()>(&SettingManager::SetSensitivity), screen);
  if (engine::Slider* slider = screen.sensitivitySlider.get())
    slider->SetRange(SettingManager::kMinSensitivity, 1.0f);
  screen.lowQualityButton = layout.Find("lowQualityButton");
  screen.mediumQualityButton = layout.Find("mediumQualityButton");
  screen.highQualityButton = layout.Find("highQualityButton");
  screen.SelectedButtonSprite = layout.settings().Text("SelectedButtonSprite", "");
  screen.UnSelectedButtonSprite = layout.settings().Text("UnSelectedButtonSprite", "");
  WireScreenButtons(layout, screen, Operations());
  LanguageButton::Attach(layout);
  ControlsScreen::Build(AddPanel(settingsPanel, kControlsPanel));
  DisplayScreen::Build(AddPanel(settingsPanel, kDisplayPanel));
  settingsPanel.SetActive(shown);
  return screen;
}

}  // namespace game
