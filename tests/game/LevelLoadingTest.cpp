/*
 * Loads the gameplay scene from different stored selections and checks what gets built: the level,
 * the player's vehicle, the controls, the HUD and the opening cutscene. The selection is stored
 * first and the scene loaded after it, because loading reads the stored keys; tests that call
 * LoadGamePlay get both steps in one. Later tests change the run state of a loaded scene directly
 * to check the win and fail queries, the held buttons and a retry, and the last one plays a hard
 * level for a minute.
 */
#include <algorithm>
#include <glm/geometric.hpp>
#include <optional>

#include "ads/ShowAdsController.h"
#include "combat/ai/AIGroup.h"
#include "combat/vehicle/VehicleDamage.h"
#include "engine/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/ui/Text.h"
#include "gameplay/level/GameController.h"
#include "gameplay/level/SoundMangerGP.h"
#include "packages/vehicle/ChaseCamera.h"
#include "packages/vehicle/VehicleController.h"
#include "persistence/Data_Container.h"
#include "persistence/PlayerPrefsHandler.h"
#include "support/GameplayFixture.h"
#include "support/TestNames.h"
#include "ui/HoldButton.h"
#include "ui/SceneLoader.h"

using game::keys::selectedLevelWRTEnv;

namespace {

// A null level gives a null object. Callers that read the name straight away therefore rely on a
// level having been loaded.
const engine::GameObject* Loaded(const game::LevelController* level) {
  return level ? &level->gameObject() : nullptr;
}

TEST_F(GameplayTest, FreshSaveLoadsTheFirstLevelWithThePlayerAtItsSpawnPoint) {
  ASSERT_TRUE(LoadGamePlay());
  ASSERT_NE(level(), nullptr);
  EXPECT_EQ(level()->gameObject().name, "Level_0_0");
  ASSERT_NE(player(), nullptr);
  EXPECT_EQ(player()->tag, "Player");
  EXPECT_EQ(player()->name, registry()->prefabsContainer->playerPrefabs[0]->name);
  const glm::vec3 spawn = level()->playerPosition->transform().position();
  // The tolerance of one unit leaves room for the car to move between being spawned and being
  // checked.
  EXPECT_LT(glm::distance(player()->transform().position(), spawn), 1.0f);

  EXPECT_EQ(state()->totalEnimiesToKill, level()->tagetkill);
  EXPECT_EQ(ui().targetKillText->text, std::to_string(level()->tagetkill));
  EXPECT_EQ(registry()->mainCameraChaseScript->target.get(), player());
  EXPECT_EQ(registry()->gameController.get(), controller());
  EXPECT_TRUE(game::PlayerPrefsHandler::IstTutorialCompleted());

  // The arena's navigation mesh is there for the spawn groups.
  engine::NavMeshHit hit;
  // Accepts a point of the mesh up to three units from the spawn point, since the spawn need not
  // lie exactly on the mesh.
  EXPECT_TRUE(engine::NavMesh::SamplePosition(spawn, 3.0f, hit));
}

TEST_F(GameplayTest, SelectedVehicleIsSpawnedWithItsComponentsFound) {
  ASSERT_TRUE(LoadGamePlay({.vehicle = 17}));
  ASSERT_NE(player(), nullptr);
  // The stored vehicle number is used directly as the index into the player prefabs.
  EXPECT_EQ(player()->name, registry()->prefabsContainer->playerPrefabs[17]->name);
  ASSERT_NE(registry()->Player_Damage_Component(), nullptr);
  EXPECT_EQ(registry()->Player_Damage_Component()->targetTag, "Enemy");
  EXPECT_NE(registry()->Player_Weapons_Component(), nullptr);
  EXPECT_EQ(&registry()->Player_Vehicle_Component()->gameObject(), player());
}

TEST_F(GameplayTest, StoredLevelAboveTheLastPlaysTheLastAndIsStoredSo) {
  ASSERT_TRUE(LoadGamePlay({.mode = 0, .environment = 2, .level = 25}));
  // Levels count from zero, so 19 is the twentieth and last. The corrected number is written back
  // to the slot of environment 2, and later runs read 19 instead of 25.
  EXPECT_EQ(selectedLevelWRTEnv.Get(2), 19);
  EXPECT_EQ(Loaded(level())->name, "Level_2_19");
}

TEST_F(GameplayTest, NegativeStoredLevelPlaysTheFirstAndLeavesTheStore) {
  ASSERT_TRUE(LoadGamePlay({.mode = 0, .environment = 1, .level = -3}));
  EXPECT_EQ(Loaded(level())->name, "Level_1_0");
  // Unlike a number that is too high, a negative one is not corrected in the store: level 0 is
  // played, -3 stays, and a log line tells of it.
  EXPECT_EQ(selectedLevelWRTEnv.Get(1), -3);
  EXPECT_TRUE(engine::Log::CapturedContains("is negative"));
}

TEST_F(GameplayTest, UnknownVehicleDrivesVehicleZero) {
  ASSERT_TRUE(LoadGamePlay({.vehicle = 40}));
  ASSERT_NE(player(), nullptr);
  // A vehicle number past the end falls back to the first vehicle, not to the last as a level
  // number does.
  EXPECT_EQ(player()->name, registry()->prefabsContainer->playerPrefabs[0]->name);
  EXPECT_TRUE(engine::Log::CapturedContains("There is no vehicle 40"));
}

// One row of the mode table: the stored mode and environment, the template expected from them, and
// whether the environment's opening cutscene should be running soon after loading.
struct ModeCase {
  const char* name;
  int mode;
  int environment;
  const char* loaded;  // null: nothing is loaded
  bool openingCutScene;
};

class ModeTableTest : public GameplayTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeTableTest, LoadsTheTemplateTheModeAndEnvironmentName) {
  const ModeCase& c = GetParam();
  // The level is 4 in every row, but it shows up in the levels mode alone, as "Level_1_4"; the
  // other modes' names do not contain it.
  ASSERT_TRUE(LoadGamePlay({.mode = c.mode, .environment = c.environment, .level = 4}));
  if (c.loaded) {
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(level()->gameObject().name, c.loaded);
    EXPECT_NE(player(), nullptr);
  } else {
    EXPECT_EQ(level(), nullptr);
    EXPECT_EQ(player(), nullptr);
  }
  // Long enough for the cutscene's delay of a quarter second to pass, so an inactive scene here
  // means that it was not started.
  Seconds(0.5);
  // The cutscenes are indexed by environment, so at most the one of the chosen environment may be
  // active.
  const auto& scenes = registry()->cutScenesGamesObjects;
  for (int e = 0; e < static_cast<int>(scenes.size()); ++e)
    EXPECT_EQ(scenes[e]->activeSelf(), c.openingCutScene && e == c.environment) << e;
}

// Free ride loads the same template whatever the environment, even 9, while the levels mode loads
// nothing for environment 5. An unknown mode loads neither a level nor a player.
INSTANTIATE_TEST_SUITE_P(
    Modes, ModeTableTest,
    ::testing::Values(ModeCase{"LevelsMode", 0, 1, "Level_1_4", true},
                      ModeCase{"Survival", 1, 2, "Survival_2", false},
                      ModeCase{"FreeRide", 2, 3, "FreeRide", false},
                      ModeCase{"FreeRideAnyEnvironment", 2, 9, "FreeRide", false},
                      ModeCase{"CoinRun", 3, 0, "CoinRun_0", false},
                      ModeCase{"UnknownMode", 4, 0, nullptr, false},
                      ModeCase{"UnknownEnvironment", 0, 5, nullptr, false}),
    [](const ::testing::TestParamInfo<ModeCase>& param) { return param.param.name; });

TEST_F(GameplayTest, FreeModeSwitchesOffItsObjects) {
  ASSERT_TRUE(LoadGamePlay({.mode = 2, .environment = 3}));
  // Without this, an empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(registry()->gameObjectsToDisableInFreeMode.empty());
  for (const auto& object : registry()->gameObjectsToDisableInFreeMode) {
    ASSERT_TRUE(object);
    EXPECT_FALSE(object->activeSelf()) << object->name;
  }
}

TEST_F(GameplayTest, OpeningCutSceneWaitsAQuarterSecond) {
  Select({.mode = 0, .environment = 0});
  engine::SceneManager::LoadScene("GamePlay");
  // Steps by hand and stops as soon as the level exists, so the waits below are measured from
  // about the moment the delay starts: nothing at 0.2 seconds, active at 0.3.
  ASSERT_TRUE(StepUntil([this] { return level() != nullptr; }, 10.0));
  engine::GameObject& opening = *registry()->cutScenesGamesObjects[0];
  Seconds(0.2);
  EXPECT_FALSE(opening.activeSelf());
  Seconds(0.1);
  EXPECT_TRUE(opening.activeSelf());
}

// A stored control scheme and the input mode it should give. No value means that the key is left
// unset, which tests the default.
struct ControlsCase {
  std::optional<int> stored;
  vehicle::InputMode expected;
};

class ControlsTest : public GameplayTest, public ::testing::WithParamInterface<ControlsCase> {};

TEST_P(ControlsTest, StoredSchemeSetsThePlayersInput) {
  // Has to come before the load, as the vehicle's input mode is checked right after it.
  if (GetParam().stored) game::keys::controls.Set(*GetParam().stored);
  ASSERT_TRUE(LoadGamePlay());
  ASSERT_NE(registry()->Player_Vehicle_Component(), nullptr);
  EXPECT_EQ(registry()->Player_Vehicle_Component()->inputMode, GetParam().expected);
}

// An unset key and 0 both give the touch buttons. 7 gives the steering wheel just as 1 does, so an
// unknown number is not treated as the default.
INSTANTIATE_TEST_SUITE_P(Schemes, ControlsTest,
                         ::testing::Values(ControlsCase{std::nullopt,
                                                        vehicle::InputMode::TouchButtons},
                                           ControlsCase{0, vehicle::InputMode::TouchButtons},
                                           ControlsCase{1, vehicle::InputMode::SteeringWheel},
                                           ControlsCase{7, vehicle::InputMode::SteeringWheel}),
                         [](const auto& test) {
                           return test.param.stored ? TestName("Stored", *test.param.stored)
                                                    : std::string("Unset");
                         });

TEST_F(GameplayTest, LoadEnvBeforeTheEnvironmentDoesNothing) {
  Select({});
  game::keys::controls.Set(1);
  engine::SceneManager::LoadScene("GamePlay");
  // One frame creates the registry and the controller but does not finish the environment, and the
  // assertion below makes sure of that. LoadEnv is then called too early and must leave without
  // building a level or a player.
  Frames(1);
  ASSERT_FALSE(registry()->IsEnvLoaded);
  controller()->LoadEnv();
  EXPECT_EQ(level(), nullptr);
  EXPECT_EQ(player(), nullptr);
}

TEST_F(GameplayTest, SecondControllerIsRemovedWithTheLineTest) {
  ASSERT_TRUE(LoadGamePlay());
  game::GameController* first = controller();
  auto& second = engine::GameObject::Create("second").AddComponent<game::GameController>();
  // The newcomer removes itself within this frame, so its reference must not be used afterwards.
  // The error line it logs is compared in full.
  Frames(1);
  const auto& lines = engine::Log::Captured();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& line) {
    return line.level == engine::LogLevel::Error && line.message == "test";
  }));
  EXPECT_EQ(controller(), first);
  EXPECT_EQ(engine::FindObjectsOfType<game::GameController>().size(), 1u);
  (void)second;
}

TEST_F(EngineTest, TestingSwitchForcesTheSelectedVehicle) {
  game::keys::playerSelected.Set(3);
  auto& object = engine::GameObject::Create("gameController");
  // The object is inactive while the fields are set, because activation is what runs the
  // controller's startup. On an active object the startup could run before the testing switch is
  // on, and the stored vehicle would stay 3.
  object.SetActive(false);
  auto& controller = object.AddComponent<game::GameController>();
  controller.isTesting = true;
  controller.playerToTest = 12;
  object.SetActive(true);
  EXPECT_EQ(game::keys::playerSelected.Get(), 12);
}

// A run state to write into the loaded scene, with the answers expected from the win and fail
// queries.
struct OutcomeCase {
  const char* name;
  int kills;
  int target;
  bool won;
  bool failed;
  float hp;
  bool winHolds;
  bool failHolds;
};

class OutcomeQueryTest : public GameplayTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OutcomeQueryTest, WinAndFailQueriesReadTheRunState) {
  const OutcomeCase& c = GetParam();
  ASSERT_TRUE(LoadGamePlay());
  // The state is written straight into the scene and queried with no frame in between, so the game
  // cannot react to it first, for instance by ending the level.
  state()->enemiesKilled = c.kills;
  state()->totalEnimiesToKill = c.target;
  state()->isLevelWinCalledFlag = c.won;
  state()->isLevelFailedCalledFlag = c.failed;
  registry()->Player_Damage_Component()->HP = c.hp;
  EXPECT_EQ(level()->CheckLevelWinCondition(), c.winHolds);
  EXPECT_EQ(level()->CheckLevelFailCondition(), c.failHolds);
}

// A win needs kills at or above the target, so 5 of 3 counts too; a failure needs health at or
// below zero. The two "Already" rows meet both conditions, 3 of 3 kills and no health, and still
// answer no, because either flag silences both queries.
INSTANTIATE_TEST_SUITE_P(
    Runs, OutcomeQueryTest,
    ::testing::Values(OutcomeCase{"Playing", 2, 3, false, false, 50.0f, false, false},
                      OutcomeCase{"TargetReached", 3, 3, false, false, 50.0f, true, false},
                      OutcomeCase{"BeyondTarget", 5, 3, false, false, 50.0f, true, false},
                      OutcomeCase{"AlreadyWon", 3, 3, true, false, 0.0f, false, false},
                      OutcomeCase{"AlreadyFailed", 3, 3, false, true, 0.0f, false, false},
                      OutcomeCase{"WreckedAtZero", 0, 3, false, false, 0.0f, false, true},
                      OutcomeCase{"WreckedBelowZero", 0, 3, false, false, -20.0f, false, true}),
    [](const ::testing::TestParamInfo<OutcomeCase>& param) { return param.param.name; });

TEST_F(GameplayTest, FailQueryWithoutAPlayerIsFalse) {
  ASSERT_TRUE(LoadGamePlay({.mode = 4}));
  EXPECT_EQ(player(), nullptr);
  // Mode 4 loads no level to ask, so a bare controller is made on the stack. The query has to cope
  // with the absent player.
  game::LevelController probe;
  EXPECT_FALSE(probe.CheckLevelFailCondition());
}

TEST_F(GameplayTest, LayoutBindsEveryFieldToItsNamedWidgetAndWiresEveryButton) {
  ASSERT_TRUE(LoadGamePlay());
  // Binding problems are reported in the log and do not stop the load, so the test searches the
  // log for the wording of each kind.
  for (const char* complaint :
       {"has no object named", "cannot run", "unknown component", "unknown widget", "must be"})
    EXPECT_FALSE(engine::Log::CapturedContains(complaint)) << complaint;
  EXPECT_EQ(ui().gameWinPanel->name, "gameWinPanel");
  EXPECT_EQ(ui().targetKillText->gameObject().name, "targetKillText");
  EXPECT_EQ(ui().healthSlider->gameObject().name, "healthSlider");
  EXPECT_EQ(ui().sceneLoader->gameObject().name, "sceneLoader");
  EXPECT_EQ(registry()->AssetsLoader->gameObject().name, "AssetsLoader");
  EXPECT_EQ(registry()->soundManagerGp->gameObject().name, "soundManagerGp");
  EXPECT_EQ(registry()->mainChaseCamera->gameObject().parent(),
            &registry()->mainCameraChaseScript->gameObject());
}

TEST_F(GameplayTest, HeldButtonsHoldTheirFlagsUntilReleasedOrHidden) {
  ASSERT_TRUE(LoadGamePlay());
  auto* nos = engine::FindGameObject("nosButton")->GetComponent<game::HoldButton>();
  auto* bullets = engine::FindGameObject("bulletShootingButton")->GetComponent<game::HoldButton>();
  ASSERT_TRUE(nos->Press());
  EXPECT_TRUE(state()->NOSInputFlag);
  ASSERT_TRUE(nos->Release());
  EXPECT_FALSE(state()->NOSInputFlag);
  ASSERT_TRUE(bullets->Press());
  EXPECT_TRUE(state()->ShootBulletInputFlag);
  // Hiding the panel while the button is held has to clear the flag, since no release will arrive;
  // otherwise the player would go on shooting.
  ui().playerControlsPanel->SetActive(false);
  EXPECT_FALSE(state()->ShootBulletInputFlag);
}

TEST_F(GameplayTest, FirstRunEverShowsTheGiftPanelOverTheHud) {
  ASSERT_TRUE(LoadGamePlay({.tutorialCompleted = false}));
  EXPECT_TRUE(ui().rewardPannel->activeSelf());
  EXPECT_FALSE(ui().gamePlayHud->activeSelf());
}

TEST_F(GameplayTest, RetryBuildsAFreshRunAndKeepsTheServicesOnce) {
  ASSERT_TRUE(LoadGamePlay());
  // This reference reads empty once the old registry is destroyed. The wait below needs it,
  // because the old scene already has a level and a loaded environment and would end the wait at
  // once.
  const engine::Ref<game::GameObjectsContainer> firstRun(registry());
  state()->enemiesKilled = 2;
  controller()->BtnClick("btnRetry");
  ASSERT_TRUE(StepUntil([&] { return !firstRun && level() && registry()->IsEnvLoaded; }, 15.0));
  EXPECT_EQ(state()->enemiesKilled, 0);
  EXPECT_NE(player(), nullptr);
  // The services live on across the reload, so a second copy would show here if the fresh scene
  // brought its own.
  EXPECT_EQ(engine::FindObjectsOfType<game::Data_Container>().size(), 1u);
  EXPECT_EQ(engine::FindObjectsOfType<game::ShowAdsController>().size(), 1u);
  EXPECT_EQ(engine::FindObjectsOfType<game::GameObjectsContainer>().size(), 1u);
}

TEST_F(GameplayTest, HardestLevelPlaysAMinuteWithoutAnErrorLine) {
  ASSERT_TRUE(LoadGamePlay({.mode = 0, .environment = 3, .level = 19, .vehicle = 25}));
  // As if the player had driven through every trigger, and could not be wrecked.
  for (auto* group : engine::FindObjectsOfType<game::AIGroup>(true))
    group->gameObject().SetActive(true);
  game::VehicleDamage& damage = *registry()->Player_Damage_Component();
  damage.maxXp = 1000000;
  damage.HP = 1e6f;
  std::size_t mostEnemies = 0;
  // Twelve turns of five seconds make the minute. Each turn adds 90 degrees, so the car faces each
  // of the four directions three times.
  for (int turn = 0; turn < 12; ++turn) {
    player()->transform().SetEulerAngles({0.0f, 90.0f * static_cast<float>(turn), 0.0f});
    Seconds(5.0);
    mostEnemies = std::max(mostEnemies, registry()->enemiesCarContainer.size());
  }
  // Proves that the level was busy, since an empty one would pass the log check below without
  // effort. The count is sampled every five seconds, so a peak in between may go unseen.
  EXPECT_GE(mostEnemies, 5u);
  for (const engine::LogLine& line : engine::Log::Captured())
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.message;
}

}  // namespace
