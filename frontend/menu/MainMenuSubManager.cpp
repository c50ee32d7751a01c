/*
 * Chooses the first panels by whether a local account exists, then moves from the policy to the
 * login panel on acceptance. Declining only raises a warning panel, from which the player can
 * quit. Awake settles which instance survives before Start touches the panels.
 */
#include "frontend/menu/MainMenuSubManager.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/platform/Application.h"
#include "foundation/OtherExtentions.h"
#include "frontend/menu/UserAccountManager.h"

namespace game {

void MainMenuSubManager::Awake() {
  // The older object outlives its scene, so it has to be destroyed explicitly when a new scene
  // brings its own instance.
  if (MainMenuSubManager* older = instance.get().get(); older && older != this)
    engine::Destroy(older->gameObject());
  instance = engine::Ref<MainMenuSubManager>(this);
  // Detached first, so that keeping this object does not depend on a parent that goes with the
  // scene.
  gameObject().SetParent(nullptr);
  engine::DontDestroyOnLoad(gameObject());
}

void MainMenuSubManager::Start() {
  const bool signedUp = UserAccountManager::IsUserAccountExist();
  OtherExtentions::SetActive(dailyRewardMainPanel, signedUp);
  OtherExtentions::SetActive(timeRewardMainPanel, signedUp);
  OtherExtentions::SetActive(mainMenuPanel, signedUp);
  OtherExtentions::SetActive(loginPanel, false);
  if (!signedUp) OtherExtentions::SetActive(privacyPolicyPanel, true);
}

void MainMenuSubManager::AcceptPrivacyPolicy() {
  OtherExtentions::SetActive(loginPanel, true);
  OtherExtentions::SetActive(privacyPolicyPanel, false);
  OtherExtentions::SetActive(mainMenuPanel, false);
  OtherExtentions::SetActive(dailyRewardMainPanel, false);
  OtherExtentions::SetActive(timeRewardMainPanel, false);
}

void MainMenuSubManager::DeclinedPrivacyPolicy() {
  OtherExtentions::SetActive(privacyPolicyOnWarningPanel, true);
}

void MainMenuSubManager::QuitGameOnDeclinedPrivacyPolicy() { engine::Application::Quit(); }

void MainMenuSubManager::Restart() {
  if (const engine::Scene* active = engine::SceneManager::GetActiveScene())
    engine::SceneManager::LoadScene(active->name());
}

}  // namespace game
