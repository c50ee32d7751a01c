/*
 * Turns two layouts into working promotion widgets: it looks up elements by name, attaches the
 * components, fills their fields and connects the buttons. BuildPersistent makes the large panel,
 * stores it in the registry and binds one house promotion per entry of chartboostManagersArray, so
 * that array must be filled before the call. AddIcon makes the small widget under a parent the
 * caller chooses.
 */
#include "ads/PromotionScreen.h"

#include <string>

#include "ads/ChartboostManager.h"
#include "ads/CustomCrossPromotionalReferenceContainer.h"
#include "ads/CustomNativeAdAutoLoader.h"
#include "ads/CustomNativeAdvanceAdAutoLoader.h"
#include "ads/ShowNativeChartboost.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UiLayout.h"

namespace game::PromotionScreen {
namespace {

constexpr int kPanelGames = 4;  // the games the feed names and links
constexpr int kIconGames = 5;

// The listener keeps the action, so whatever it captures by reference must outlive the button.
template <class Action>
void OnPress(const UiLayout& layout, const std::string& name, Action action) {
  if (auto* button = layout.FindComponent<engine::Button>(name))
    button->onClick.AddListener(action);
}

// An icon slot: the picture keeps its proportions.
engine::Image* Icon(const UiLayout& layout, const std::string& name) {
  auto* image = layout.FindComponent<engine::Image>(name);
  if (image) image->preserveAspect = true;
  return image;
}

// The list number counts from 1, as the layout names do: list 2 binds chartboostPanel2 with its
// picture and buttons.
void BindHousePromotion(const UiLayout& layout, ChartboostManager& house, int list) {
  const std::string n = std::to_string(list);
  house.ChartboostBg = layout.Find("chartboostPanel" + n);
  house.ChartboostImage = Icon(layout, "chartboostPicture" + n);
  OnPress(layout, "chartboostInstallButton" + n, [&house] { house.GoToPlayStore(); });
  OnPress(layout, "chartboostCloseButton" + n, [&house] { house.CloseChartBoost(); });
}

}  // namespace

void BuildPersistent(CustomCrossPromotionalReferenceContainer& registry) {
  const UiLayout layout("promotion");
  engine::GameObject* canvas = layout.Find("PromotionCanvas");
  engine::GameObject* panelObject = layout.Find("customNativeAdvancePanel");
  // Checked before anything is attached, so a layout without either object leaves the registry
  // unchanged.
  if (!canvas || !panelObject) return;
  auto& panel = panelObject->AddComponent<CustomNativeAdvanceAdAutoLoader>();
  panel.IconObject = layout.Find("advanceIcons");
  for (int game = 1; game <= kPanelGames; ++game) {
    const std::string n = std::to_string(game);
    // A missing element is stored as null rather than skipped, which keeps index i the same game
    // in all three arrays.
    panel.GameImageArray.push_back(Icon(layout, "gameIcon" + n));
    panel.GameNamesArray.push_back(layout.FindComponent<engine::Text>("gameName" + n));
    panel.GameDescriptionArray.push_back(layout.FindComponent<engine::Text>("gameDesc" + n));
    // Names count from 1 and ids from 0: gameIcon1 opens link 0 and gameIcon4 link 3, the highest
    // id ShowGameWithId accepts.
    OnPress(layout, "gameIcon" + n, [&panel, game] { panel.ShowGameWithId(game - 1); });
  }
  OnPress(layout, "closeMoreGamesButton", [panelObject] { panelObject->SetActive(false); });
  registry.customNativeAdvanceAdAutoLoader = &panel;
  if (engine::GameObject* house = layout.Find("showNativeChartboost"))
    registry.showNativeChartboostScript = &house->AddComponent<ShowNativeChartboost>();
  for (std::size_t list = 0; list < registry.chartboostManagersArray.size(); ++list)
    BindHousePromotion(layout, *registry.chartboostManagersArray[list], static_cast<int>(list) + 1);
  // Under the registry, the canvas lives as long as it does.
  canvas->SetParent(&registry.gameObject(), false);
}

void AddIcon(engine::GameObject& parent) {
  const UiLayout layout("promotion_icon");
  engine::GameObject* root = layout.Find("customNativeAd");
  if (!root) return;
  root->SetParent(&parent, false);
  auto& widget = root->AddComponent<CustomNativeAdAutoLoader>();
  widget.IconObject = layout.Find("nativeIconFrame");
  widget.crossButton = layout.Find("nativeCrossButton");
  widget.label = layout.Find("nativeLabel");
  for (int game = 1; game <= kIconGames; ++game) {
    const std::string name = "nativeIcon" + std::to_string(game);
    widget.GameImageArray.push_back(Icon(layout, name));
    // Whichever icon is showing, the press goes to the large panel and not to that game's store
    // page.
    OnPress(layout, name, [&widget] { widget.CustomNativeIconClicked(); });
  }
  OnPress(layout, "nativeCrossButton", [&widget] { widget.HideIcons(); });
}

}  // namespace game::PromotionScreen
