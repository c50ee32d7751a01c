/*
 * Assembles the gameplay scene in code instead of loading it from a scene file. The registry is
 * created first because the later steps store their results in its fields. The UI layout then acts
 * as a directory: objects are looked up by name, bound to the registry's UI, wired to the
 * controller or handed to the enemy marker viewer. What is needed after the build has to be in the
 * registry or in a listener by the time the function returns.
 */
#include "gameplay/level/GamePlayScene.h"

#include "combat/ai/IndicatorPanel.h"
#include "engine/GameObject.h"
#include "engine/ui/AudioListener.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frontend/settings/KeyHintText.h"
#include "gameplay/content/ContentLibrary.h"
#include "gameplay/hud/GamePlayUi.h"
#include "gameplay/level/GameController.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "gameplay/level/GameStateHandler.h"
#include "gameplay/level/PersistentServices.h"
#include "gameplay/level/SoundMangerGP.h"
#include "packages/indicator/OffScreenIndicator.h"
#include "packages/vehicle/ChaseCamera.h"
#include "ui/SceneLoader.h"
#include "ui/UiLayout.h"

namespace game {
namespace {

// Gives the layout names OpeningCutScene0 to OpeningCutScene3. An entry is added for each number
// even if the layout has no such object, so the index in cutScenesGamesObjects stays equal to the
// environment's number.
constexpr int kEnvironments = 4;

// The camera is a child of the rig that carries ChaseCamera, so it moves with the rig, and the
// listener on it makes sound heard from the viewpoint.
void AddCameras(GameObjectsContainer& registry) {
  auto& rig = engine::GameObject::Create("mainCameraChaseScript");
  registry.mainCameraChaseScript = &rig.AddComponent<vehicle::ChaseCamera>();
  auto& camera = engine::GameObject::Create("mainChaseCamera", &rig);
  camera.tag = "MainCamera";
  registry.mainChaseCamera = &camera.AddComponent<engine::Camera>();
  camera.AddComponent<engine::AudioListener>();
}

void TakeFromLayout(const UiLayout& layout, GameObjectsContainer& registry) {
  registry.AssetsLoader = layout.FindComponent<SceneLoader>("AssetsLoader");
  registry.particleRewardOnHealthPickUp = layout.Find("particleRewardOnHealthPickUp");
  registry.particleRewardOnMoneyBriefcasePickUp =
      layout.Find("particleRewardOnMoneyBriefcasePickUp");
  registry.particleMoneyOnKill = layout.Find("particleMoneyOnKill");
  registry.particleMoneyUpwords = layout.Find("particleMoneyUpwords");
  // Each environment's opening: a card naming the arena among the HUD's pop-ups, so the
  // chase camera shows the car from the first frame.
  for (int environment = 0; environment < kEnvironments; ++environment)
    registry.cutScenesGamesObjects.emplace_back(
        layout.Find("OpeningCutScene" + std::to_string(environment)));
  // These names come from the layout's settings, so the list can change without touching this
  // code.
  for (const std::string& name : layout.settings().Texts("gameObjectsToDisableInFreeMode"))
    registry.gameObjectsToDisableInFreeMode.emplace_back(layout.Find(name));
}

// The HUD's controls and read-outs the layout names, which no enemy marker may cover.
void KeepMarkersOffTheHud(const UiLayout& layout, indicator::OffScreenIndicator& viewer) {
  // A name that the layout does not contain is skipped.
  for (const std::string& name : layout.settings().Texts("indicatorKeepsClearOf"))
    if (engine::GameObject* root = layout.Find(name))
      root->ForEachInTree([&viewer](engine::GameObject& object) {
        auto* rect = object.GetComponent<engine::RectTransform>();
        // Keeps objects that show an image or text or can be selected. Bare grouping objects are
        // left out, since their rectangles may span areas where nothing is drawn.
        if (rect && (object.GetComponent<engine::Image>() || object.GetComponent<engine::Text>() ||
                     object.GetComponent<engine::Selectable>()))
          viewer.keepClearOf.emplace_back(rect);
      });
}

// Enemy markers: the kit's canvas becomes the UI's indication canvas.
void AddIndicator(const UiLayout& layout, GameObjectsContainer& registry) {
  // The template, HUD and keep-clear list are in place before the listeners are added. The canvas
  // does not exist yet, so it reaches the registry later through the event.
  auto& viewer = engine::GameObject::Create("OffScreenIndicator")
                     .AddComponent<indicator::OffScreenIndicator>();
  viewer.panelTemplate = layout.Find("indicatorPanel");
  viewer.hud = layout.FindComponent<engine::RectTransform>("gamePlayHud");
  KeepMarkersOffTheHud(layout, viewer);
  viewer.onPanelCreated.AddListener(&IndicatorPanel::OnPanelCreated);
  // Captures a Ref rather than a plain reference, so a canvas created after the registry has gone
  // is ignored.
  viewer.onCanvasCreated.AddListener(
      [registryRef = engine::Ref<GameObjectsContainer>(registry)](engine::GameObject& canvas) {
        if (registryRef) registryRef->ui.indicationCanvas = &canvas;
      });
}

}  // namespace

void BuildGamePlayScene(engine::Scene&) {
  PersistentServices::Add();

  auto& registry =
      engine::GameObject::Create("GameObjectsContainer").AddComponent<GameObjectsContainer>();
  // Must be filled before a LevelController awakes, because that takes the player's vehicle from
  // this container.
  registry.prefabsContainer = ContentLibrary::Build();
  engine::GameObject::Create("GameStateHandler").AddComponent<GameStateHandler>();
  auto& controller = engine::GameObject::Create("gameController").AddComponent<GameController>();
  registry.soundManagerGp =
      &engine::GameObject::Create("soundManagerGp").AddComponent<SoundMangerGP>();
  AddCameras(registry);
  auto& pickUpSound =
      engine::GameObject::Create("pickUpAudioSource").AddComponent<engine::AudioSource>();
  // The source has no clip of its own here; ItemPickUp assigns one and starts it, so it must stay
  // silent until then.
  pickUpSound.playOnAwake = false;
  registry.pickUpAudioSource = &pickUpSound;

  const UiLayout layout("gameplay");
  GamePlayUi::AttachComponents(layout);
  GamePlayUi::Bind(layout, registry.ui);
  GamePlayUi::WireButtons(layout, controller);
  // Runs after the layout has been bound and wired; a layout without this canvas simply gets no
  // key hints.
  if (engine::GameObject* hud = layout.Find("HUDCanvas")) KeyHintText::AttachAll(*hud);
  TakeFromLayout(layout, registry);
  AddIndicator(layout, registry);
}

}  // namespace game
