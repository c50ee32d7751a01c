/*
 * Registers the scene's gameplay controller and builds the level the player chose. LoadEnv reads
 * the saved environment, level and mode, prepares navigation, picks a level template for the mode,
 * instantiates it and hands its LevelController to the gameplay registry, where the kill and
 * result code find it later. In arcade mode it also starts a delayed cut scene. LoadEnv returns
 * silently until the registry exists and reports its environment as loaded, so a call made before
 * that has to be repeated.
 */
#include "gameplay/level/GameController.h"

#include <string>

#include "engine/Engine.h"
#include "engine/navigation/NavMesh.h"
#include "foundation/GameDebugExtensions.h"
#include "gameplay/arena/EnviornmentCallBack.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "gameplay/level/LevelController.h"
#include "packages/vehicle/VehicleController.h"
#include "persistence/PersistentKeys.h"
#include "persistence/PlayerPrefsHandler.h"

namespace game {
namespace {

using Mode = LevelController::LevelType;

constexpr int kLastLevel = 19;
constexpr int kEnvironments = 4;
constexpr double kCutSceneDelay = 0.25;

// A stored level past the last plays as the last, and is stored so.
int CappedStoredLevel(int environment) {
  // A stored 25 is rewritten to 19 and 19 is returned. A negative value passes through here and is
  // left to PlayableLevel.
  if (keys::selectedLevelWRTEnv.Get(environment) > kLastLevel)
    keys::selectedLevelWRTEnv.Set(environment, kLastLevel);
  return keys::selectedLevelWRTEnv.Get(environment);
}

// A negative stored level plays the first; the store is left as the level picker wrote it.
int PlayableLevel(int level, int environment) {
  if (level >= 0) return level;
  GameDebugExtensions::LogError("Stored level " + std::to_string(level) + " of environment " +
                                    std::to_string(environment) + " is negative; level 0 is played",
                                true);
  return 0;
}

// Null stands for an index outside the list, which LoadEnv turns into its error log. The pointer
// reaches into the list itself, so it holds only while the list is unchanged.
const PrefabsContainer::Template* Entry(const std::vector<PrefabsContainer::Template>& list,
                                        int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(index)];
}

void SwitchOff(const std::vector<engine::Ref<engine::GameObject>>& objects) {
  for (const auto& object : objects)
    if (engine::GameObject* shown = object.get()) shown->SetActive(false);
}

// With no environment object the mesh is cleared, so one built earlier does not stay in use.
void BuildNavigation() {
  const auto* environment = engine::FindObjectOfType<EnviornmentCallBack>();
  if (environment)
    engine::NavMesh::Build(environment->walkableGeometry);
  else
    engine::NavMesh::Clear();
}

// A stored 0 means touch buttons, any other value the steering wheel. Before :: the name vehicle
// still means the namespace, although the local pointer shares it.
void ApplyControlScheme(GameObjectsContainer& registry) {
  if (vehicle::VehicleController* vehicle = registry.Player_Vehicle_Component())
    vehicle->inputMode = keys::controls.Get() == 0 ? vehicle::InputMode::TouchButtons
                                                   : vehicle::InputMode::SteeringWheel;
}

}  // namespace

void GameController::Awake() {
  // A second controller leaves before it touches the registration or the selected player, so the
  // first stays in charge.
  if (instance.get()) {
    GameDebugExtensions::LogError("test", true);
    engine::Destroy(*this);
    return;
  }
  instance = engine::Ref<GameController>(this);
  if (isTesting) PlayerPrefsHandler::SetPlayerSelected(playerToTest);
}

void GameController::Start() {
  PlayerPrefsHandler::SetIstTutorialCompleted(true);
  UpdateHealthSlider();
  UpdateHealthButtonUi();
  UpdateNOSButtonUi();
  UpdateShootingButtonsUi();
  UpdatePlayerStuntsStats();
}

void GameController::OnDestroy() {
  // Only the registered controller clears the entry; destroying a duplicate leaves the first one
  // registered.
  if (instance.get().get() == this) instance = engine::Ref<GameController>();
}

void GameController::LoadEnv() {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!registry || !registry->IsEnvLoaded) return;
  const PrefabsContainer* prefabs = registry->prefabsContainer.get();
  if (!prefabs) {
    GameDebugExtensions::LogError("The gameplay registry has no templates", this, true);
    return;
  }
  const int environment = PlayerPrefsHandler::SelectedEnvironment();
  const int level = CappedStoredLevel(environment);
  const auto mode = static_cast<Mode>(PlayerPrefsHandler::SelectedMode());
  const bool knownEnvironment = environment >= 0 && environment < kEnvironments;
  BuildNavigation();

  // Stays null for an unmatched mode, or for an environment outside 0 to 3 in the modes that need
  // one; both end in the error log below.
  const PrefabsContainer::Template* chosen = nullptr;
  if (mode == Mode::ArcadeMode && knownEnvironment) {
    chosen = Entry(*prefabs->LevelsOfEnvironment(environment), PlayableLevel(level, environment));
    StartCoroutine(StartCutScene(environment));
  } else if (mode == Mode::SurvivalMode && knownEnvironment) {
    chosen = Entry(prefabs->survivalModeLevels, environment);
  } else if (mode == Mode::FreeMode) {
    chosen = &prefabs->freeMode;
    SwitchOff(registry->gameObjectsToDisableInFreeMode);
  } else if (mode == Mode::CashMode && knownEnvironment) {
    chosen = Entry(prefabs->coinModeLevels, environment);
  }

  // The pointer is null when nothing was picked, and the template behind it can itself be empty,
  // so both are tested.
  if (chosen && *chosen) {
    registry->levelController = engine::Instantiate(**chosen).GetComponent<LevelController>();
  } else {
    GameDebugExtensions::LogError(
        "No level template for mode " + std::to_string(static_cast<int>(mode)) + ", environment " +
            std::to_string(environment) + ", level " + std::to_string(level),
        this, true);
  }

  ApplyControlScheme(*registry);
  // The controller's first frame came before the car: the stunt baseline is taken now.
  UpdatePlayerStuntsStats();
}

engine::Routine GameController::StartCutScene(int sceneNo) {
  co_await engine::Wait::Seconds(kCutSceneDelay);
  // Looked up after the wait, since the registry may have gone in that quarter second.
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!registry) co_return;
  const auto& scenes = registry->cutScenesGamesObjects;
  if (sceneNo >= 0 && sceneNo < static_cast<int>(scenes.size()))
    if (engine::GameObject* scene = scenes[static_cast<std::size_t>(sceneNo)].get())
      scene->SetActive(true);
}

}  // namespace game
