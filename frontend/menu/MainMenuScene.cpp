/*
 * Assembles the menu scene in a fixed order: the services, then the MainMenu component, then the
 * layout whose nodes receive components, references and button listeners. The promotion icon,
 * showroom and settings screen come last because they build on panels and components that the
 * earlier steps provide.
 */
#include "frontend/menu/MainMenuScene.h"

#include "ads/PromotionScreen.h"
#include "audio/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/ui/AudioListener.h"
#include "frontend/menu/MainMenu.h"
#include "frontend/menu/MainMenuUi.h"
#include "frontend/menu/VehicleSelection.h"
#include "frontend/settings/SettingsScreen.h"
#include "frontend/showroom/Showroom.h"
#include "gameplay/level/PersistentServices.h"
#include "retention/RetentionServices.h"
#include "ui/UiLayout.h"

namespace game {

void BuildMainMenuScene(engine::Scene&) {
  PersistentServices::Add();
  AddRetentionServices();
  SoundManager::Create();
  auto& menu = engine::GameObject::Create("MainMenu").AddComponent<MainMenu>();
  menu.gameObject().AddComponent<engine::AudioListener>();

  const UiLayout layout("mainmenu");
  // Components must be attached before Bind, which looks up the SceneLoader by type, and before
  // the showroom step below, which needs the VehicleSelection.
  MainMenuUi::AttachComponents(layout);
  MainMenuUi::Bind(layout, menu);
  MainMenuUi::WireButtons(layout);
  if (engine::GameObject* title = layout.Find("mainPanel")) PromotionScreen::AddIcon(*title);
  if (auto* showroom = layout.FindComponent<VehicleSelection>("vehicleSelectionPanel"))
    Showroom::Build(*showroom);
  // The menu's own button opens and closes the panel over whatever is shown.
  if (engine::GameObject* settings = menu.settingsPanel.get())
    SettingsScreen::Build(*settings, nullptr, nullptr);
}

}  // namespace game
