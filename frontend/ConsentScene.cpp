/*
 * Builds the launch scene in code: first the long-lived data, ad and analytics objects, then the
 * cross-promotion tree, and last the consent screen with its loader. The consent controller is
 * handed the panel and the loader, and the yes and no buttons report to it. Addresses for feeds,
 * images and the privacy policy come from engine::Settings by key. Parts missing from the layout
 * are tolerated, so the loader and the consent controller are made in any case.
 */
#include "frontend/ConsentScene.h"

#include <sstream>
#include <string>
#include <vector>

#include "ads/AdmobAdsController.h"
#include "ads/ApplovinAdsController.h"
#include "ads/ChartboostManager.h"
#include "ads/CustomCrossPromotionalReferenceContainer.h"
#include "ads/PromotionScreen.h"
#include "ads/SetUserAccessValueForAdNetworkds.h"
#include "ads/ShowAdsController.h"
#include "ads/ShowAdsFlag_ServerDownload.h"
#include "analytics/GameAnalyticsController.h"
#include "crosspromo/JsonParsing.h"
#include "engine/Settings.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "persistence/Constants.h"
#include "persistence/Data_Container.h"
#include "ui/SceneLoader.h"
#include "ui/UiLayout.h"

namespace game {
namespace {

// T needs a static Instance() and a dontDestroyOnLoad field. An existing instance is left as it
// is, so building the scene again adds no second copy.
template <class T>
void AddPersistent(const char* name) {
  if (T::Instance()) return;
  auto& object = engine::GameObject::Create(name);
  object.AddComponent<T>().dontDestroyOnLoad = true;
}

// A button the layout lacks is passed over, and its action is then never attached.
void OnPress(const UiLayout& layout, const char* name, std::function<void()> action) {
  if (auto* button = layout.FindComponent<engine::Button>(name))
    button->onClick.AddListener(std::move(action));
}

// Splits at commas and drops empty items: "a,,b" gives a and b, and an empty list gives no items.
// Spaces are kept as part of an item.
std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> items;
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ',');)
    if (!item.empty()) items.push_back(item);
  return items;
}

// The two promotion lists' feed readers and house promotions, fetched at launch and kept for
// the menu's widgets.
void AddCrossPromotion() {
  // The registry stands for the whole tree below it: when one exists, the feeds, house promotions
  // and promotion screen are not built again.
  if (CustomCrossPromotionalReferenceContainer::Instance()) return;
  auto& root = engine::GameObject::Create("CustomCrossPromotionalReferenceContainer");
  auto& registry = root.AddComponent<CustomCrossPromotionalReferenceContainer>();
  registry.dontDestroyOnLoad = true;
  registry.uRLContainer.showAdsFlagLinkFileUrl = engine::Settings::Get("adFlagsURL");
  const std::vector<std::string> icons = Split(engine::Settings::Get("moreGamesIconURLs"));
  // Both registry arrays are filled in the order of this loop, so index 0 or 1 picks the same list
  // in each, matching the number cast into customPrmotionalListNo.
  for (int list = 0; list < 2; ++list) {
    auto& feed = engine::GameObject::Create("JsonParsing" + std::to_string(list + 1), &root)
                     .AddComponent<JsonParsing>();
    feed.customPrmotionalListNo = static_cast<CustomPrmotionalListNo>(list);
    feed.ServerUrlForLinks = engine::Settings::Get("moreGamesFeedURL");
    feed.ServerUrlForNameAndDescription = engine::Settings::Get("moreGamesFeedURL2");
    feed.GameImagesURLs = icons;
    // One image is made per icon address in the same order, so entry i of GameImageArray belongs
    // to entry i of GameImagesURLs.
    for (std::size_t i = 0; i < icons.size(); ++i)
      feed.GameImageArray.push_back(
          &engine::GameObject::Create("icon" + std::to_string(i + 1), &feed.gameObject())
               .AddComponent<engine::Image>());
    registry.jsonParsersArray.push_back(&feed);

    auto& house = engine::GameObject::Create("ChartboostManager" + std::to_string(list + 1), &root)
                      .AddComponent<ChartboostManager>();
    // The two house promotions differ only in this address; both image links are shared.
    house.serverlink = engine::Settings::Get(list == 0 ? "houseAdsURL" : "houseAdsURL2");
    house.ChartboostImageLink = engine::Settings::Get("houseAdImageURL");
    house.ChartboostSecondImageLink = engine::Settings::Get("houseAdSecondImageURL");
    registry.chartboostManagersArray.push_back(&house);
  }
  // Comes after the loop so that the registry passed in already holds both lists.
  PromotionScreen::BuildPersistent(registry);
}

}  // namespace

// On a repeated build the guarded services stay, while the loader, the consent controller and the
// button handlers are set up anew.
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

  AddCrossPromotion();

  const UiLayout layout("consent");
  // Without its layout the launch still has to lead on to the menu: a bare loader object
  // (the layout has logged what it lacks).
  auto* loaderObject = layout.Find("sceneLoader");
  if (!loaderObject) loaderObject = &engine::GameObject::Create("sceneLoader");
  auto& loader = loaderObject->AddComponent<SceneLoader>();
  // A build without a registered menu scene goes straight to gameplay.
  loader.sceneName_s =
      engine::SceneManager::IsRegistered("MainMenu") ? "MainMenu" : Constants::gamePlayName;
  loader.waitTimeToLoad = 1.5f;
  loader.loadingBar_I = layout.FindComponent<engine::Image>("loadingBar_I", loaderObject);
  loader.loadingValue_T = layout.FindComponent<engine::Text>("loadingValue_T", loaderObject);

  auto& consent = engine::GameObject::Create("consentController")
                      .AddComponent<SetUserAccessValueForAdNetworkds>();
  consent.consentPanelToEnable = layout.Find("consentPanel");
  consent.sceneLoader = &loader;
  // The yes and no handlers hold the controller by reference, so it must live for as long as these
  // buttons can be pressed.
  OnPress(layout, "yesButton", [&consent] { consent.SetConsentToYes(); });
  OnPress(layout, "noButton", [&consent] { consent.SetConsentToNo(); });
  // The address is looked up at the press, not while the scene is built.
  OnPress(layout, "privacyPolicyButton",
          [] { engine::Application::OpenURL(engine::Settings::Get("privacyPolicyURL")); });
}

}  // namespace game
