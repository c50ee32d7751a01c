/*
 * Turns the layout's text into a working menu through two tables: one maps component names to
 * functions that add a component and fill in its widgets, the other maps operation names to
 * functions that run on a press. AttachComponents must run before Bind, which looks up the
 * SceneLoader added by the first step. WireButtons then adds the listeners. Operations on MainMenu
 * or on a panel component find their receiver at press time, not when they are wired.
 */
#include "frontend/menu/MainMenuUi.h"

#include <map>
#include <string>

#include "economy/InventoryController.h"
#include "economy/WatchVideoStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/GameDebugExtensions.h"
#include "foundation/OtherExtentions.h"
#include "frontend/LayoutComponents.h"
#include "frontend/menu/EnvironmentSelectionUiController.h"
#include "frontend/menu/LevelSelection.h"
#include "frontend/menu/MainMenu.h"
#include "frontend/menu/RatingPngSetter.h"
#include "frontend/menu/VehicleSelection.h"
#include "retention/DailyRewardPanel.h"
#include "retention/RetentionLayout.h"
#include "retention/TimedRewardPanel.h"
#include "ui/SceneLoader.h"
#include "ui/UiLayout.h"

namespace game {
namespace {

constexpr int kLevelButtons = 20;

// What a button's operation gets: the button, its "argument" and the panel its "target" names.
struct Press {
  engine::GameObject& widget;
  int argument;
  // Null when the node names no target or the named panel no longer exists; only "Show" and "Hide"
  // read it.
  engine::GameObject* target;
};
using Action = void (*)(const Press&);

// The operation is a template argument rather than a captured value, so each instantiation is a
// plain function that fits the Action pointer type. The menu is looked up on each press, and a
// press without a MainMenu does nothing.
template <void (MainMenu::*operation)()>
void OnMenu(const Press&) {
  if (MainMenu* menu = MainMenu::Instance()) (menu->*operation)();
}

// Works as OnMenu but hands on the node's "argument": a button with argument 2 on "SelectMode"
// ends in SelectMode(2). A node that gives no argument passes 0, the default set in Wire.
template <void (MainMenu::*operation)(int)>
void OnMenuWith(const Press& press) {
  if (MainMenu* menu = MainMenu::Instance()) (menu->*operation)(press.argument);
}

// An operation of the panel component above the button.
template <class Panel, void (Panel::*operation)()>
void OnPanel(const Press& press) {
  // The search starts at the pressed button, so the operation reaches the panel that holds it
  // without a stored reference. A button with no such component above it does nothing.
  if (Panel* panel = press.widget.GetComponentInParent<Panel>()) (panel->*operation)();
}

// Lets numbered buttons share one operation, the argument telling them apart, such as the car
// number given to SelectMonsterTruck.
template <class Panel, void (Panel::*operation)(int)>
void OnPanelWith(const Press& press) {
  if (Panel* panel = press.widget.GetComponentInParent<Panel>())
    (panel->*operation)(press.argument);
}

// The keys are the exact, case-sensitive strings a layout gives as an operation, so renaming one
// here stops the nodes that use it from being wired. Component operations carry the class name and
// a dot, which keeps the Back of LevelSelection apart from the Back of VehicleSelection. The map
// is built on the first call and reused afterwards.
const std::map<std::string, Action>& Actions() {
  static const std::map<std::string, Action> actions{
      {"Play", OnMenu<&MainMenu::Play>},
      {"SelectMode", OnMenuWith<&MainMenu::SelectMode>},
      {"BackFromModeSelection", OnMenu<&MainMenu::BackFromModeSelection>},
      {"SelectEnvironment", OnMenuWith<&MainMenu::SelectEnvironment>},
      {"BackFromEnvironmentSelection", OnMenu<&MainMenu::BackFromEnvironmentSelection>},
      {"OpenBikesPanel", OnMenu<&MainMenu::OpenBikesPanel>},
      {"OpenGarage", OnMenu<&MainMenu::OpenGarage>},
      {"OpenSettings", OnMenu<&MainMenu::OpenSettings>},
      {"CloseSettings", OnMenu<&MainMenu::CloseSettings>},
      {"OpenInventory", OnMenu<&MainMenu::OpenInventory>},
      {"OpenDailyReward", OnMenu<&MainMenu::OpenDailyReward>},
      {"OnClaimPrizeDailyRewards", OnMenuWith<&MainMenu::OnClaimPrizeDailyRewards>},
      {"MoreGames", OnMenu<&MainMenu::MoreGames>},
      {"RateUs", OnMenu<&MainMenu::RateUs>},
      {"OpenPrivacyPolicy", OnMenu<&MainMenu::OpenPrivacyPolicy>},
      {"AcceptPolicy", OnMenu<&MainMenu::AcceptPolicy>},
      {"DeclinePolicy", OnMenu<&MainMenu::DeclinePolicy>},
      {"Quit", OnMenu<&MainMenu::Quit>},
      {"QuitYes", OnMenu<&MainMenu::QuitYes>},
      {"QuitNo", OnMenu<&MainMenu::QuitNo>},
      {"LevelSelection.SelectLevel", OnPanelWith<LevelSelection, &LevelSelection::SelectLevel>},
      {"LevelSelection.Play", OnPanel<LevelSelection, &LevelSelection::Play>},
      {"LevelSelection.Back", OnPanel<LevelSelection, &LevelSelection::Back>},
      {"VehicleSelection.Next", OnPanel<VehicleSelection, &VehicleSelection::Next>},
      {"VehicleSelection.Previous", OnPanel<VehicleSelection, &VehicleSelection::Previous>},
      {"VehicleSelection.SelectMonsterTruck",
       OnPanelWith<VehicleSelection, &VehicleSelection::SelectMonsterTruck>},
      {"VehicleSelection.BuyVehicle", OnPanel<VehicleSelection, &VehicleSelection::BuyVehicle>},
      {"VehicleSelection.CloseNotEnoughCashPanel",
       OnPanel<VehicleSelection, &VehicleSelection::CloseNotEnoughCashPanel>},
      {"VehicleSelection.Continue", OnPanel<VehicleSelection, &VehicleSelection::Continue>},
      {"VehicleSelection.Back", OnPanel<VehicleSelection, &VehicleSelection::Back>},
      {"InventoryController.BuyHealthKits",
       OnPanel<InventoryController, &InventoryController::BuyHealthKits>},
      {"InventoryController.BuyMissiles",
       OnPanel<InventoryController, &InventoryController::BuyMissiles>},
      {"InventoryController.BuyBullets",
       OnPanel<InventoryController, &InventoryController::BuyBullets>},
      {"InventoryController.BuyNOS", OnPanel<InventoryController, &InventoryController::BuyNOS>},
      {"InventoryController.Back", OnPanel<InventoryController, &InventoryController::Back>},
      {"DailyRewardPanel.Claim", OnPanel<DailyRewardPanel, &DailyRewardPanel::Claim>},
      {"TimedRewardPanel.Claim", OnPanelWith<TimedRewardPanel, &TimedRewardPanel::Claim>},
      // Panels that only open and close: the node's "target" names the panel.
      {"Show", [](const Press& press) { OtherExtentions::SetActive(press.target, true); }},
      {"Hide", [](const Press& press) { OtherExtentions::SetActive(press.target, false); }},
  };
  return actions;
}

template <class T>
engine::Ref<T> Widget(const UiLayout& layout, const std::string& name,
                      const engine::GameObject* within) {
  return layout.FindComponent<T>(name, within);
}

// Builds the names of repeated widgets, counted from 0: Numbered("levelLock", 3) gives
// "levelLock3".
std::string Numbered(const char* name, int index) { return name + std::to_string(index); }

void AttachEnvironments(const UiLayout& layout, const UiLayout::Request& request) {
  auto& screen = request.object->AddComponent<EnvironmentSelectionUiController>();
  const int environments = request.settings.Integer("environments", 4);
  for (int e = 0; e < environments; ++e) {
    screen.levelsCount.push_back(
        Widget<engine::Text>(layout, Numbered("levelsCount", e), request.object));
    screen.environmentSelectionBtns.push_back(
        Widget<engine::Button>(layout, Numbered("environmentBtn", e), request.object));
    // Environment 0 has no lock widget, so lockImages is one shorter than the other two lists and
    // shifted by one: with the default of 4 environments, lockImages[0] is "lockImage1" and
    // belongs to environment 1.
    if (e > 0)
      screen.lockImages.emplace_back(layout.Find(Numbered("lockImage", e), request.object));
  }
}

void AttachLevels(const UiLayout& layout, const UiLayout::Request& request) {
  auto& screen = request.object->AddComponent<LevelSelection>();
  screen.vehicleSelectionPanel = layout.Find("vehicleSelectionPanel");
  // The three lists run in parallel, with the level number as index. An entry is added for every
  // level even when the layout lacks the widget, since skipping one would shift all later levels
  // to the wrong button.
  for (int level = 0; level < kLevelButtons; ++level) {
    screen.levelButtons.push_back(
        Widget<engine::Button>(layout, Numbered("levelButton", level), request.object));
    screen.levelButtonsLockImages.emplace_back(
        layout.Find(Numbered("levelLock", level), request.object));
    screen.levelButtonsOutlineImages.emplace_back(
        layout.Find(Numbered("levelOutline", level), request.object));
  }
}

// The models, prices and statistics come with the showroom (Showroom::Build); these are the
// screen's widgets.
void AttachVehicles(const UiLayout& layout, const UiLayout::Request& request) {
  auto& screen = request.object->AddComponent<VehicleSelection>();
  const engine::GameObject* panel = request.object;
  screen.selectButton = layout.Find("selectButton", panel);
  screen.buyButton = layout.Find("buyButton", panel);
  screen.priceText = Widget<engine::Text>(layout, "priceText", panel);
  screen.coinsText = Widget<engine::Text>(layout, "vehicleCoinsText", panel);
  screen.vehicleNameText = Widget<engine::Text>(layout, "vehicleNameText", panel);
  screen.nextButton = layout.Find("nextButton", panel);
  screen.prevButton = layout.Find("prevButton", panel);
  screen.raceFillBar = Widget<engine::Image>(layout, "raceFillBar", panel);
  screen.brakeFillBar = Widget<engine::Image>(layout, "brakeFillBar", panel);
  screen.handlingFillBar = Widget<engine::Image>(layout, "handlingFillBar", panel);
  screen.notEnoughCashPanel = layout.Find("notEnoughCashPanel", panel);
  // These three are other screens, which Continue, Back and ReturnToTitle open, so the search is
  // not limited to this panel.
  screen.modeSelectionPanel = layout.Find("modePanel");
  screen.levelSelectionPanel = layout.Find("levelSelectionPanel");
  screen.titlePanel = layout.Find("mainPanel");
  const int thumbnails = request.settings.Integer("thumbnails", 26);
  // Thumbnail and lock share the car's number as index. VehicleSelection relies on this when it
  // highlights monsterTruckButtons[v] and hides lockImages[v].
  for (int v = 0; v < thumbnails; ++v) {
    screen.monsterTruckButtons.emplace_back(layout.Find(Numbered("vehicleThumb", v), panel));
    screen.lockImages.emplace_back(layout.Find(Numbered("vehicleLock", v), panel));
  }
}

void AttachRating(const UiLayout& layout, const UiLayout::Request& request) {
  request.object->AddComponent<RatingPngSetter>().ratingImage =
      Widget<engine::Image>(layout, "ratingImage", request.object);
}

// The coins-for-videos panel: per slot its counts, reward and watch button.
void AttachWatchVideoStore(const UiLayout& layout, const UiLayout::Request& request) {
  auto& store = request.object->AddComponent<WatchVideoStore>();
  store.numberOfvideo = request.settings.Integers("numberOfvideo");
  store.watchVideoReward = request.settings.Integers("watchVideoReward");
  // The length of numberOfvideo decides how many slots are set up: three values in the layout give
  // slots 0 to 2. The reward list is read separately and does not affect the count.
  for (int slot = 0; slot < static_cast<int>(store.numberOfvideo.size()); ++slot) {
    const auto text = [&](const char* name) {
      return layout.FindComponent<engine::Text>(Numbered(name, slot), request.object);
    };
    store.watchedVideosCountText.push_back(text("watchedVideosCountText"));
    store.TotalWatchVideoText.push_back(text("TotalWatchVideoText"));
    store.rewardTextWatchVideo.push_back(text("rewardTextWatchVideo"));
    // The slot is copied because the loop variable changes, while the store is held by reference
    // and so must live as long as the button can be pressed.
    if (auto* button = layout.FindComponent<engine::Button>(Numbered("watchVideoButton", slot),
                                                            request.object))
      button->onClick.AddListener([&store, slot] { store.WatchVideoBtnClicked(slot); });
  }
  store.erroPanel = layout.Find("watchVideoErrorPanel", request.object);
  store.storeInnerPanel = layout.Find("watchVideoStorePanel");
}

const std::map<std::string, UiLayout::Attach>& Components() {
  static const std::map<std::string, UiLayout::Attach> components{
      {"SceneLoader", LayoutComponents::AttachSceneLoader},
      {"InventoryController", LayoutComponents::AttachInventory},
      {"UpdateCoinBar", LayoutComponents::AttachCoinBar},
      {"CoinsUpdater", LayoutComponents::AttachCoinsUpdater},
      {"EnvironmentSelectionUiController", AttachEnvironments},
      {"LevelSelection", AttachLevels},
      {"VehicleSelection", AttachVehicles},
      {"RatingPngSetter", AttachRating},
      {"WatchVideoStore", AttachWatchVideoStore},
      {"DailyRewardPanel", RetentionLayout::AttachDailyRewardPanel},
      {"TimedRewardPanel", RetentionLayout::AttachTimedRewardPanel},
      {"AchievementsList", RetentionLayout::AttachAchievementsList},
      {"AchievementElement", RetentionLayout::AttachAchievementElement},
  };
  return components;
}

// A request is wired only if its kind is "onClick", its operation is in Actions() and its object
// has a Button. Otherwise it is logged with the object's name and skipped, and WireButtons goes on
// with the next one.
void Wire(const UiLayout& layout, const UiLayout::Request& request) {
  const auto action = Actions().find(request.value);
  auto* button = request.object->GetComponent<engine::Button>();
  if (request.kind != "onClick" || action == Actions().end() || !button) {
    GameDebugExtensions::LogError(
        "'" + request.object->name + "' cannot run " + request.kind + " '" + request.value + "'",
        true);
    return;
  }
  const std::string targetName = request.settings.Text("target", "");
  engine::Ref<engine::GameObject> target;
  if (!targetName.empty()) target = layout.Find(targetName);
  // The lambda copies what it needs, because the layout is gone once the scene is built. Button
  // and target are held as Refs rather than raw pointers, so that they can be checked at the time
  // of the press.
  button->onClick.AddListener([run = action->second,
                               argument = request.settings.Integer("argument", 0), target,
                               widget = engine::Ref<engine::GameObject>(request.object)] {
    // If the button's object is gone the press is dropped, while a vanished target is passed on as
    // null for the operation to deal with.
    if (engine::GameObject* pressed = widget.get()) run({*pressed, argument, target.get()});
  });
}

}  // namespace

void MainMenuUi::AttachComponents(const UiLayout& layout) { layout.AttachComponents(Components()); }

void MainMenuUi::Bind(const UiLayout& layout, MainMenu& menu) {
  static const std::pair<const char*, MainMenu::Panel MainMenu::*> kPanels[] = {
      {"policyPanel", &MainMenu::policyPanel},
      {"mainPanel", &MainMenu::mainPanel},
      {"modePanel", &MainMenu::modePanel},
      {"dailyRewardPanel", &MainMenu::dailyRewardPanel},
      {"environmentSelectionPanel", &MainMenu::environmentSelectionPanel},
      {"vehicleSelectionPanel", &MainMenu::vehicleSelectionPanel},
      {"inventoryPannel", &MainMenu::inventoryPannel},
      {"settingsPanel", &MainMenu::settingsPanel},
      {"quitPanel", &MainMenu::quitPanel},
      {"survivalModeBtnContainerToDisable", &MainMenu::survivalModeBtnContainerToDisable},
      {"freeModeBtnContainerToDisable", &MainMenu::freeModeBtnContainerToDisable},
      {"cashModeBtnContainerToDisable", &MainMenu::cashModeBtnContainerToDisable}};
  for (const auto& [name, field] : kPanels) menu.*field = layout.Find(name);
  menu.survivalModeBtn = layout.FindComponent<engine::Button>("survivalModeBtn");
  menu.freeModeBtn = layout.FindComponent<engine::Button>("freeModeBtn");
  menu.cashModeBtn = layout.FindComponent<engine::Button>("cashModeBtn");
  // The coin-run button is the one the fourth daily prize opens.
  menu.coinsMode = menu.cashModeBtn;
  // Found by component type, so AttachComponents must already have added the SceneLoader to this
  // node.
  menu.sceneLoader = layout.FindComponent<SceneLoader>("sceneLoader");
}

void MainMenuUi::WireButtons(const UiLayout& layout) {
  // Requests of kind "component" name components, not operations, and Wire would log them as
  // errors. Every other kind goes through, so a misspelt "onClick" shows up in the log rather than
  // passing unnoticed.
  for (const UiLayout::Request& request : layout.requests())
    if (request.kind != "component") Wire(layout, request);
}

}  // namespace game
