/*
 * Turns the gameplay layout into a working interface. Bind fills the UI struct by looking widgets
 * up by name, AttachComponents gives the layout a table of functions that add and set up panel
 * components, and WireButtons connects the remaining requests to operations. The strings in the
 * layout are keys into two tables, Components for what to add and Actions for what an event runs.
 * Wiring looks up the event on the widget at once, so the button, timer or hold component that
 * owns it must already be there, while the panel or car an action works on is found only when the
 * event fires.
 */
#include "gameplay/hud/GamePlayUi.h"

#include <functional>
#include <map>
#include <string>

#include "ads/AdCaller.h"
#include "audio/SoundManagerAdvanced.h"
#include "combat/ai/IndicatorPanel.h"
#include "combat/effects/AnimationActionTrigger.h"
#include "combat/pickups/PickUpsHandler.h"
#include "combat/vehicle/CarController.h"
#include "economy/InventoryController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/GameDebugExtensions.h"
#include "foundation/WaitAndDisable.h"
#include "frontend/LayoutComponents.h"
#include "frontend/settings/SettingPannel.h"
#include "gameplay/hud/CombatHud.h"
#include "gameplay/hud/HealthRecoveryPannel.h"
#include "gameplay/hud/LevelFailControllerSurvivalMode.h"
#include "gameplay/hud/PausePannelSettings.h"
#include "gameplay/hud/PopUpQueue.h"
#include "gameplay/hud/RewardPannelController.h"
#include "gameplay/hud/RewardedItemPannel.h"
#include "gameplay/hud/TouchDrivingButtons.h"
#include "gameplay/hud/TutorialPannelController.h"
#include "gameplay/hud/UI.h"
#include "gameplay/level/GameController.h"
#include "ui/HoldButton.h"
#include "ui/SceneLoader.h"
#include "ui/UiLayout.h"

namespace game {
namespace {

using Action = std::function<void(GameController&, engine::GameObject& widget)>;

// An operation of the panel component above the widget.
template <class Panel>
Action OnPanel(void (Panel::*operation)()) {
  // Only the member pointer is captured. The panel is searched for at each event, so it may be
  // attached after the wiring, and an event with no such panel above the widget does nothing.
  return [operation](GameController&, engine::GameObject& widget) {
    if (Panel* panel = widget.GetComponentInParent<Panel>()) (panel->*operation)();
  };
}

// A stunt button: the stunt at the strength the player's car carries.
Action Stunt(GameObjectsContainer::StuntType type) {
  return [type](GameController& controller, engine::GameObject&) {
    // The registry, the car and its handler are looked up at each press, so the stunt uses
    // whichever car is the player's by then, with the force it carries at that moment. If one of
    // them is missing, the press does nothing.
    const GameObjectsContainer* registry = GameObjectsContainer::Instance();
    const engine::GameObject* car = registry ? registry->player.get() : nullptr;
    const auto* handler = car ? car->GetComponent<PickUpsHandler>() : nullptr;
    if (handler) controller.PerformStunt(type, handler->_forceToAdd);
  };
}

// A power-up button: the operation on the player's car.
Action OnPlayerCar(void (CarController::*operation)()) {
  return [operation](GameController&, engine::GameObject&) {
    // Resolved at each press for the same reason as the stunts: the buttons are wired to the car's
    // role, not to one particular car.
    const GameObjectsContainer* registry = GameObjectsContainer::Instance();
    engine::GameObject* car = registry ? registry->player.get() : nullptr;
    if (auto* powers = car ? car->GetComponent<CarController>() : nullptr) (powers->*operation)();
  };
}

// Adapts a controller method without arguments to the Action signature. The controller needs no
// null test here because Wire's listener calls an action only after checking it.
Action OnController(void (GameController::*operation)()) {
  return
      [operation](GameController& controller, engine::GameObject&) { (controller.*operation)(); };
}

// Maps the value written in a layout request to the code it runs. The keys are an agreement with
// the layout data: renaming one here without the layout makes Wire log an error and leave that
// widget unconnected. BtnClick passes on the widget's own name, so for those buttons the object
// name matters too. The map is built on the first call and shared afterwards.
const std::map<std::string, Action>& Actions() {
  static const std::map<std::string, Action> actions{
      {"BtnClick", [](GameController& controller,
                      engine::GameObject& widget) { controller.BtnClick(widget.name); }},
      {"RecoverHealth",
       [](GameController& controller, engine::GameObject&) { controller.RecoverHealth(); }},
      {"OpenInventoryPannel", OnController(&GameController::OpenInventoryPannel)},
      {"FireRocket", OnPlayerCar(&CarController::FireRocket)},
      {"HideShieldButton", OnPlayerCar(&CarController::HideShieldButton)},
      {"CloseInventoryPannel", OnController(&GameController::CloseInventoryPannel)},
      {"GetButtonDownNOSGas", OnController(&GameController::GetButtonDownNOSGas)},
      {"GetButtonUpNOSGas", OnController(&GameController::GetButtonUpNOSGas)},
      {"GetButtonDownShootBullet", OnController(&GameController::GetButtonDownShootBullet)},
      {"GetButtonUpShootBullet", OnController(&GameController::GetButtonUpShootBullet)},
      {"GetButtonDownShootMissile", OnController(&GameController::GetButtonDownShootMissile)},
      {"GetButtonUpShootMissile", OnController(&GameController::GetButtonUpShootMissile)},
      {"MainMenuPressedOnLevelWin", OnController(&GameController::MainMenuPressedOnLevelWin)},
      {"RetryPressedOnLevelWin", OnController(&GameController::RetryPressedOnLevelWin)},
      {"NextPressedOnLevelWin", OnController(&GameController::NextPressedOnLevelWin)},
      {"ShowRewardedAdLevelWinPannel", OnController(&GameController::ShowRewardedAdLevelWinPannel)},
      {"RateUs", OnController(&GameController::RateUs)},
      {"ConfirmToWatchVideo", OnPanel(&HealthRecoveryPannel::ConfirmToWatchVideo)},
      {"CancelHealthFill", OnPanel(&HealthRecoveryPannel::CancelHealthFill)},
      {"SelectSteeringWheel", OnPanel(&PausePannelSettings::SelectSteeringWheel)},
      {"SelectTouchControl", OnPanel(&PausePannelSettings::SelectTouchControl)},
      {"ClaimPannel", OnPanel(&RewardPannelController::ClaimPannel)},
      {"CheckForTutorialLevel", OnPanel(&WaitAndDisable::CheckForTutorialLevel)},
      {"WatchItemVideo", OnPanel(&RewardedItemPannel::WatchVideo)},
      {"FrontFlip", Stunt(GameObjectsContainer::StuntType::FrontFlip)},
      {"BackFlip", Stunt(GameObjectsContainer::StuntType::BackFlip)},
      {"RightBarrelRoll", Stunt(GameObjectsContainer::StuntType::RightBarrelRoll)},
      {"LeftBarrelRoll", Stunt(GameObjectsContainer::StuntType::LeftBarrelRoll)},
      {"RightFlatSpin", Stunt(GameObjectsContainer::StuntType::RightFlatSpin)},
      {"LeftFlatSpin", Stunt(GameObjectsContainer::StuntType::LeftFlatSpin)},
      {"SkipItemVideo", OnPanel(&RewardedItemPannel::Skip)},
      {"InventoryController.BuyHealthKits", OnPanel(&InventoryController::BuyHealthKits)},
      {"InventoryController.BuyMissiles", OnPanel(&InventoryController::BuyMissiles)},
      {"InventoryController.BuyBullets", OnPanel(&InventoryController::BuyBullets)},
      {"InventoryController.BuyNOS", OnPanel(&InventoryController::BuyNOS)},
      {"OpenSettingPannel",
       [](GameController&, engine::GameObject& widget) {
         // The panel is searched for from the button's parent by name, so the two have to sit
         // under the same parent; otherwise the press does nothing.
         engine::GameObject* panel =
             widget.parent() ? widget.parent()->FindChild("settingPannel") : nullptr;
         if (panel) panel->SetActive(true);
       }},
      {"SetLow", OnPanel(&SettingPannel::SetLow)},
      {"SetMedium", OnPanel(&SettingPannel::SetMedium)},
      {"SetHigh", OnPanel(&SettingPannel::SetHigh)},
      {"SetSound", OnPanel(&SettingPannel::SetSound)},
      {"Back", OnPanel(&SettingPannel::Back)},
      // A panel's own close button (the first-level hints).
      {"HideOwnPanel",
       [](GameController&, engine::GameObject& button) {
         // Hides the direct parent and nothing higher, so such a button has to be an immediate
         // child of the panel it closes.
         if (engine::GameObject* panel = button.parent()) panel->SetActive(false);
       }},
      {"PlayButtonClip",
       [](GameController&, engine::GameObject&) {
         // The sound is optional: with no sound manager present the click is simply silent, and
         // the button's other listeners are unaffected.
         if (SoundManagerAdvanced* clicks = SoundManagerAdvanced::Instance())
           clicks->PlayButtonClip();
       }},
      {"ClaimButtonClip",
       [](GameController&, engine::GameObject&) {
         if (SoundManagerAdvanced* clicks = SoundManagerAdvanced::Instance())
           clicks->ClaimButtonClip();
       }},
  };
  return actions;
}

// Finds the event a request names on the component that owns it, or null when the widget lacks
// that component. The pointer leads into the component itself, so it is for immediate use, as in
// Wire, and not for keeping.
engine::Event<>* EventOf(engine::GameObject& widget, const std::string& kind) {
  if (kind == "onClick") {
    auto* button = widget.GetComponent<engine::Button>();
    return button ? &button->onClick : nullptr;
  }
  // This event belongs to WaitAndDisable and not to the object, so a widget without that component
  // cannot take an onEnable request.
  if (kind == "onEnable") {
    auto* timer = widget.GetComponent<WaitAndDisable>();
    return timer ? &timer->onEnable : nullptr;
  }
  auto* hold = widget.GetComponent<HoldButton>();
  if (!hold) return nullptr;
  // Whatever is not onClick or onEnable is looked up on the HoldButton, and there every kind
  // except onDown means the release.
  return kind == "onDown" ? &hold->onDown : &hold->onUp;
}

// Connects one request to its action. For example, kind onDown with value GetButtonDownShootBullet
// picks the HoldButton's onDown and has it call that controller method. The request's object must
// exist, since it is dereferenced before any test.
void Wire(const UiLayout::Request& request, GameController& controller) {
  const auto action = Actions().find(request.value);
  engine::Event<>* event = EventOf(*request.object, request.kind);
  // An unknown action or a missing event is logged with the widget's name and skipped, so one bad
  // entry in the layout does not stop the other buttons from being wired.
  if (action == Actions().end() || !event) {
    GameDebugExtensions::LogError(
        "'" + request.object->name + "' cannot run " + request.kind + " '" + request.value + "'",
        true);
    return;
  }
  // The listener keeps its own copy of the action and holds the controller and the widget through
  // Refs, not raw pointers, because either may be destroyed while the event can still fire.
  event->AddListener([run = action->second, controllerRef = engine::Ref<GameController>(controller),
                      widgetRef = engine::Ref<engine::GameObject>(request.object)] {
    GameController* target = controllerRef.get();
    engine::GameObject* widget = widgetRef.get();
    if (target && widget) run(*target, *widget);
  });
}

// Shorthand for the attach functions below. They pass their own panel as the place to search, so
// that a plain name such as label can be used in several panels without being mixed up.
template <class T>
engine::Ref<T> Widget(const UiLayout& layout, std::string_view name,
                      const engine::GameObject* within) {
  return layout.FindComponent<T>(name, within);
}

// Asks for an interstitial each time its panel opens.
void AddAdCaller(const UiLayout&, const UiLayout::Request& request) {
  auto& caller = request.object->AddComponent<AdCaller>();
  // The value applies when the layout leaves the flag out, so a panel has to turn it off
  // explicitly.
  caller.doForceToPlayAdmobAd = request.settings.Flag("doForceToPlayAdmobAd", true);
}

void AddRecoveryPanel(const UiLayout& layout, const UiLayout::Request& request) {
  auto& panel = request.object->AddComponent<HealthRecoveryPannel>();
  panel.health3DModel = layout.Find("health3DModel", request.object);
  // A layout may do without this text: the panel tests it before writing, and the countdown runs
  // on regardless.
  panel.timerText = Widget<engine::Text>(layout, "timerText", request.object);
}

void AddPauseSettings(const UiLayout& layout, const UiLayout::Request& request) {
  auto& settings = request.object->AddComponent<PausePannelSettings>();
  settings.steeringWheel = Widget<engine::Image>(layout, "steeringWheel", request.object);
  settings.touchControlsImage = Widget<engine::Image>(layout, "touchControlsImage", request.object);
  settings.selectedSprite = request.settings.Text("selectedSprite", "");
  settings.nonSelectedSprite = request.settings.Text("nonSelectedSprite", "");
}

void AddSettingPannel(const UiLayout& layout, const UiLayout::Request& request) {
  auto& panel = request.object->AddComponent<SettingPannel>();
  const ContentEntry& settings = request.settings;
  panel.volumeSlider = Widget<engine::Slider>(layout, "volumeSlider", request.object);
  // The slider may be missing, hence the test. The listener drops the value it is handed, because
  // ChangeVolume takes no argument, and it reaches the panel through a Ref in case the panel goes
  // before the slider.
  if (engine::Slider* slider = panel.volumeSlider.get())
    slider->onValueChanged.AddListener([ref = engine::Ref<SettingPannel>(panel)](float) {
      if (SettingPannel* target = ref.get()) target->ChangeVolume();
    });
  // The images keep the order of the names in the layout. A name that is not found still takes up
  // its place, so the entries after it do not shift.
  for (const std::string& name : settings.Texts("buttonsImages"))
    panel.buttonsImages.push_back(Widget<engine::Image>(layout, name, request.object));
  panel.SelectedSprite = settings.Text("SelectedSprite", "");
  panel.NormalSprite = settings.Text("NormalSprite", "");
  panel.soundImage = Widget<engine::Image>(layout, "soundImage", request.object);
  // The text is searched for under the sound button, as its name, label, is too general for the
  // whole panel. Without the button there is nothing to search, and soundText stays unset.
  if (const engine::Image* soundButton = panel.soundImage.get())
    panel.soundText = Widget<engine::Text>(layout, "label", &soundButton->gameObject());
  panel.soundOnSprite = settings.Text("soundOnSprite", "");
  panel.soundOffSprite = settings.Text("soundOffSprite", "");
}

void AddSurvivalResult(const UiLayout& layout, const UiLayout::Request& request) {
  auto& result = request.object->AddComponent<LevelFailControllerSurvivalMode>();
  result.killsText = Widget<engine::Text>(layout, "killsText", request.object);
  result.totalRewardText = Widget<engine::Text>(layout, "totalRewardText", request.object);
  // The widget's name differs from the field here, so a search of the layout for sumText will not
  // find it.
  result.sumText = Widget<engine::Text>(layout, "survivalSumText", request.object);
  // The objects to disable are listed by name in the layout's settings, so the list can change
  // without touching this code.
  for (const std::string& name : request.settings.Texts("oobjectsToDisable"))
    result.oobjectsToDisable.emplace_back(layout.Find(name, request.object));
}

void AddRewardPanel(const UiLayout& layout, const UiLayout::Request& request) {
  auto& panel = request.object->AddComponent<RewardPannelController>();
  panel.confetiObject = layout.Find("confetiObject", request.object);
  panel.claimButton = layout.Find("claimButton", request.object);
  // Another pair whose names differ: the giftContents widget fills contentsText.
  panel.contentsText = Widget<engine::Text>(layout, "giftContents", request.object);
}

void AddTutorialPanels(const UiLayout& layout, const UiLayout::Request& request) {
  auto& tutorial = request.object->AddComponent<TutorialPannelController>();
  // A panel counts as a tutorial only where the layout says so.
  tutorial.isTutorial = request.settings.Flag("isTutorial", false);
  for (const std::string& name : request.settings.Texts("pannelToEnable"))
    tutorial.pannelToEnable.emplace_back(layout.Find(name, request.object));
}

// The pop-ups are the layout's; the holders may live in another scene (the achievement
// overlay of the run-long services).
void AddPopUpQueue(const UiLayout& layout, const UiLayout::Request& request) {
  auto& queue = request.object->AddComponent<PopUpQueue>();
  // No panel is passed to the search, unlike in the other attach functions, so a pop-up may stand
  // anywhere in the layout.
  for (const std::string& name : request.settings.Texts("popUps"))
    queue.popUps.emplace_back(layout.Find(name));
  // The holders are searched for by name once, at this moment, so they have to exist before the
  // components are attached; one created later is not picked up.
  for (const std::string& name : request.settings.Texts("holders"))
    queue.holders.emplace_back(engine::FindGameObject(name));
}

void AddTouchDrivingButtons(const UiLayout& layout, const UiLayout::Request& request) {
  // The setting holds the name of the widget to use and not the widget itself, so there are two
  // steps: read the name, then find it under the requesting object.
  request.object->AddComponent<TouchDrivingButtons>().buttons =
      layout.Find(request.settings.Text("buttons", ""), request.object);
}

void AddAnimationEvent(const UiLayout&, const UiLayout::Request& request) {
  auto& trigger = request.object->AddComponent<AnimationActionTrigger>();
  // The component's own value is passed as the fallback, so a layout without eventTime leaves the
  // default as the component defines it, and that number is not repeated here.
  trigger.eventTime = request.settings.Number("eventTime", trigger.eventTime);
}

void AddCombatHud(const UiLayout& layout, const UiLayout::Request& request) {
  // A missing mark is tolerated, since CombatHud tests each one before use. The hit marker copies
  // the reticle's anchors, so the layout should give these two the same parent or parents of equal
  // area.
  auto& hud = request.object->AddComponent<CombatHud>();
  hud.reticle = Widget<engine::Image>(layout, "aimReticle", request.object);
  hud.lockMarker = Widget<engine::Image>(layout, "lockMarker", request.object);
  hud.hitMarker = Widget<engine::Image>(layout, "hitMarker", request.object);
}

void AddIndicatorPanel(const UiLayout& layout, const UiLayout::Request& request) {
  auto& panel = request.object->AddComponent<IndicatorPanel>();
  panel.OnScreen = layout.Find("OnScreen", request.object);
  panel.OffScreen = layout.Find("OffScreen", request.object);
  panel.arrow = layout.Find("arrow", request.object);
  // Named enemyHealthSlider because healthSlider is already the name Bind looks up across the
  // whole layout for the UI struct.
  panel.healthSlider = Widget<engine::Slider>(layout, "enemyHealthSlider", request.object);
}

// Maps the component name in a layout request to the function that adds it. A new panel component
// needs an entry here as well as its attach function. The first three come from LayoutComponents
// and not from this file's own functions.
const std::map<std::string, UiLayout::Attach>& Components() {
  static const std::map<std::string, UiLayout::Attach> components{
      {"SceneLoader", LayoutComponents::AttachSceneLoader},
      {"InventoryController", LayoutComponents::AttachInventory},
      {"UpdateCoinBar", LayoutComponents::AttachCoinBar},
      {"AdCaller", AddAdCaller},
      {"HealthRecoveryPannel", AddRecoveryPanel},
      {"PausePannelSettings", AddPauseSettings},
      {"SettingPannel", AddSettingPannel},
      {"LevelFailControllerSurvivalMode", AddSurvivalResult},
      {"RewardPannelController", AddRewardPanel},
      {"RewardedItemPannel",
       [](const UiLayout&, const UiLayout::Request& request) {
         // This panel takes no references or settings from the layout, so adding it is all there
         // is to do.
         request.object->AddComponent<RewardedItemPannel>();
       }},
      {"TutorialPannelController", AddTutorialPanels},
      {"AnimationActionTrigger", AddAnimationEvent},
      {"PopUpQueue", AddPopUpQueue},
      {"TouchDrivingButtons", AddTouchDrivingButtons},
      {"IndicatorPanel", AddIndicatorPanel},
      {"CombatHud", AddCombatHud},
  };
  return components;
}

}  // namespace

// Makes the widget name from the field name: UI_FIELD(pausePanel) becomes the pair "pausePanel"
// and &UI::pausePanel. The two cannot drift apart in the code, but renaming a field also changes
// the name that the layout has to use.
#define UI_FIELD(field) \
  { #field, &UI::field }

void GamePlayUi::Bind(const UiLayout& layout, UI& ui) {
  // The table holds pointers to members, not to one UI, so it can be static and serve any holder
  // passed in. A new object field of UI stays unfilled until it is listed here.
  static const std::pair<const char*, UI::Object UI::*> kObjects[] = {
      UI_FIELD(gamePlayHud),
      UI_FIELD(pausePanel),
      UI_FIELD(gameOverPanel),
      UI_FIELD(gameWinPanel),
      UI_FIELD(recoverHealthPannel),
      UI_FIELD(inventoryPannel),
      UI_FIELD(rewardPannel),
      UI_FIELD(gameOverPanelSurvivalMode),
      UI_FIELD(playerControlsPanel),
      UI_FIELD(rewardedItemPannel),
      UI_FIELD(healthRecoveryButton),
      UI_FIELD(bulletShootingButton),
      UI_FIELD(missileShootingButton),
      UI_FIELD(HealthInfoObject),
      UI_FIELD(frontFlipButton),
      UI_FIELD(backFlipButton),
      UI_FIELD(rightBarrelRollButton),
      UI_FIELD(leftBarrelRollButton),
      UI_FIELD(rightFlatSpinButton),
      UI_FIELD(leftFlatSpinButton),
      UI_FIELD(barrelRollParent),
      UI_FIELD(FlatSpinParent),
      UI_FIELD(BackFlipParent),
      UI_FIELD(FrontFlipParent),
      UI_FIELD(coinsPickedUpObject),
      UI_FIELD(RocketButton),
      UI_FIELD(ShieldButton),
      UI_FIELD(killPopUp),
      UI_FIELD(damageValueParticles),
      UI_FIELD(DamageInfoObject),
      UI_FIELD(levelWinEffectsContainer),
      UI_FIELD(survivedTextGameObject),
      UI_FIELD(congratulationsTextGameObject),
      UI_FIELD(mainMenuButton_LC),
      UI_FIELD(retryButton_LC),
      UI_FIELD(nextButton_LC),
      UI_FIELD(watchVideo3xButton),
      UI_FIELD(levelFailEffectsContainer),
      UI_FIELD(filedToSurvivedTextGameObject),
      UI_FIELD(tryAgainTextGameObject),
      UI_FIELD(bossComingBar),
      UI_FIELD(enemiesComingBar)};
  // Labels have a table of their own because their fields have another type and are filled with
  // the Text component, not with the object.
  static const std::pair<const char*, UI::Label UI::*> kLabels[] = {
      UI_FIELD(healthCountText),       UI_FIELD(nosCountText),
      UI_FIELD(bulletsCountText),      UI_FIELD(missilesCountText),
      UI_FIELD(HealthInfoObjectText),  UI_FIELD(coinsPickedUpObjectText),
      UI_FIELD(totalKillText),         UI_FIELD(targetKillText),
      UI_FIELD(killPopUpText),         UI_FIELD(DamageInfoObjectText),
      UI_FIELD(rewardKillTextLW),      UI_FIELD(totalRewardGainTextLW),
      UI_FIELD(totalKillTextLW),       UI_FIELD(get3XCoinsBaseTextLW),
      UI_FIELD(get3XCoinsFinalTextLW), UI_FIELD(rewardSumTextLW),
      UI_FIELD(gameOverStatsText)};
  // Each listed field is assigned on every call, so binding again replaces what the holder had,
  // including references set by other code in the meantime.
  for (const auto& [name, field] : kObjects) ui.*field = layout.Find(name);
  for (const auto& [name, field] : kLabels) ui.*field = layout.FindComponent<engine::Text>(name);
  // These three have types that fit neither table, so their names are written by hand, and
  // renaming a field means changing its string as well.
  ui.healthSlider = layout.FindComponent<engine::Slider>("healthSlider");
  ui.nosImage = layout.FindComponent<engine::Image>("nosImage");
  ui.sceneLoader = layout.FindComponent<SceneLoader>("sceneLoader");
}

#undef UI_FIELD

void GamePlayUi::AttachComponents(const UiLayout& layout) { layout.AttachComponents(Components()); }

void GamePlayUi::WireButtons(const UiLayout& layout, GameController& controller) {
  // Requests of kind component are left to AttachComponents; their values name components, which
  // are not keys in Actions, so Wire would log each one as an error. Run this once per layout,
  // because every run adds another listener to each event and a press would then act twice.
  for (const UiLayout::Request& request : layout.requests())
    if (request.kind != "component") Wire(request, controller);
}

}  // namespace game
