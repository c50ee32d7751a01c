/*
 * Builds the consent scene: first the objects that outlive it (player data, ad controllers, flag
 * table, analytics), then the loader and the consent controller from the "consent" layout. The yes
 * and no buttons feed the controller, which later activates the loader it is given here. The third
 * button only opens the privacy policy and answers nothing.
 */
#include "ads/ConsentScene.h"

#include "ads/AdmobAdsController.h"
#include "ads/ApplovinAdsController.h"
#include "ads/SetUserAccessValueForAdNetworkds.h"
#include "ads/ShowAdsController.h"
#include "ads/ShowAdsFlag_ServerDownload.h"
#include "analytics/GameAnalyticsController.h"
#include "engine/Application.h"
#include "engine/Settings.h"
#include "engine/ui/Button.h"
#include "frontend/SceneLoader.h"
#include "gameplay/UiLayout.h"
#include "persistence/Constants.h"
#include "persistence/Data_Container.h"

namespace game {
namespace {

template <class T>
void AddPersistent(const char* name) {
  // A second build of this scene finds the earlier instance and adds nothing, so the state kept in
  // it survives.
  if (T::Instance()) return;
  auto& object = engine::GameObject::Create(name);
  object.AddComponent<T>().dontDestroyOnLoad = true;
}

void OnPress(const UiLayout& layout, const char* name, std::function<void()> action) {
  // A button absent from the layout is passed over; its action is then never connected.
  if (auto* button = layout.FindComponent<engine::Button>(name))
    button->onClick.AddListener(std::move(action));
}

}  // namespace

void BuildConsentScene(engine::Scene&) {
  AddPersistent<Data_Container>("Data_Container");
  AddPersistent<ShowAdsController>("ShowAdsController");
  AddPersistent<ShowAdsFlag_ServerDownload>("ShowAdsFlag_ServerDownload");
  AddPersistent<AdmobAdsController>("AdmobAdsController");
  AddPersistent<ApplovinAdsController>("ApplovinAdsController");
  if (!GameAnalyticsController::Instance()) {
    auto& analytics = engine::GameObject::Create("GameAnalyticsController");
    analytics.AddComponent<GameAnalyticsController>().dontDestroyOnLoad = true;
  }

  const UiLayout layout("consent");
  auto* loaderObject = layout.Find("sceneLoader");
  auto& loader = loaderObject->AddComponent<SceneLoader>();
  // Where no MainMenu scene is registered, play starts directly in the gameplay scene.
  loader.sceneName_s =
      engine::SceneManager::IsRegistered("MainMenu") ? "MainMenu" : Constants::gamePlayName;
  loader.waitTimeToLoad = 1.5f;
  loader.loadingBar_I = layout.FindComponent<engine::Image>("loadingBar_I", loaderObject);
  loader.loadingValue_T = layout.FindComponent<engine::Text>("loadingValue_T", loaderObject);

  auto& consent = engine::GameObject::Create("consentController")
                      .AddComponent<SetUserAccessValueForAdNetworkds>();
  consent.consentPanelToEnable = layout.Find("consentPanel");
  consent.sceneLoader = &loader;
  // Both lambdas hold the controller by reference, so it has to live as long as the buttons can be
  // pressed.
  OnPress(layout, "yesButton", [&consent] { consent.SetConsentToYes(); });
  OnPress(layout, "noButton", [&consent] { consent.SetConsentToNo(); });
  OnPress(layout, "privacyPolicyButton",
          [] { engine::Application::OpenURL(engine::Settings::Get("privacyPolicyURL")); });
}

}  // namespace game
