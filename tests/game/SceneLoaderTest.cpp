/*
 * Checks the loading screen: how long it stays up, what its bar and text show, and when it lets
 * the next scene in. Showing the panel starts the elapsed time, and a load begins through
 * LoadScene or by itself when executeInStart is set. The scene appears once it is loaded and the
 * five-second minimum has passed, and with auto-continue off it also waits for a tap. Elapsed time
 * follows the global time scale, so the tests that change it see the screen stretch or freeze.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/ui/AudioListener.h"
#include "persistence/ListenerSettings.h"
#include "support/EngineFixture.h"
#include "ui/SceneLoader.h"

using namespace engine;
using game::SceneLoader;

namespace {

class SceneLoaderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneManager::Register("MainMenu", [](Scene&) { BuildPanel(); });
    SceneManager::Register(
        "GamePlay", [](Scene&) { GameObject::Create("gameplayRoot"); }, 1.0);
    SceneManager::Register(
        "EnviornmentScene", [](Scene&) { GameObject::Create("arena"); }, 1.0);
    SceneManager::LoadScene("MainMenu");
    Frames(1);
    // The panel is the scene's one root object. It is still hidden here, so its children are
    // looked up with inactive objects included. These pointers belong to MainMenu and must not be
    // used once GamePlay has replaced it.
    panel = SceneManager::GetActiveScene()->GetRootGameObjects().front();
    loader = panel->GetComponent<SceneLoader>();
    bar = panel->GetComponentInChildren<Image>(true);
    text = panel->GetComponentInChildren<Text>(true);
  }

  static void BuildPanel() {
    auto& loadingPanel = GameObject::Create("loadingPanel");
    auto& sceneLoader = loadingPanel.AddComponent<SceneLoader>();
    sceneLoader.loadingBar_I =
        &GameObject::Create("loadingBar_I", &loadingPanel).AddComponent<Image>();
    sceneLoader.loadingValue_T =
        &GameObject::Create("loadingValue_T", &loadingPanel).AddComponent<Text>();
    // Left hidden so that a test can set the loader's fields before showing the panel starts it.
    loadingPanel.SetActive(false);
  }

  bool InGamePlay() const { return SceneManager::GetActiveScene()->name() == "GamePlay"; }

  GameObject* panel = nullptr;
  SceneLoader* loader = nullptr;
  Image* bar = nullptr;
  Text* text = nullptr;
};

TEST_F(SceneLoaderTest, StaysUpForTheMinimumTimeThoughTheSceneLoadsSooner) {
  loader->executeInStart = true;
  loader->sceneName_s = "GamePlay";
  panel->SetActive(true);
  // Just under the five-second minimum; the 0.2 below crosses it. The scene's own load time is
  // 1.0, so the minimum is what holds it back.
  Seconds(4.9);
  EXPECT_FALSE(InGamePlay());
  EXPECT_FLOAT_EQ(bar->fillAmount, loader->sceneLoaderEnabledTime / 5.0f);
  Seconds(0.2);
  EXPECT_TRUE(InGamePlay());
}

TEST_F(SceneLoaderTest, WithoutAutoContinueWaitsForTap) {
  loader->autoLoadNextSceneOnComplete = false;
  panel->SetActive(true);
  loader->LoadScene("GamePlay");
  // Well past both the load and the minimum, so the missing tap is what keeps the screen up.
  Seconds(8.0);
  EXPECT_FALSE(InGamePlay());
  EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
  EXPECT_EQ(text->text, "LOADING...     99%") << "the text keeps the last value below the wait";
  loader->TapToContinue();
  Frames(2);
  EXPECT_TRUE(InGamePlay());
}

TEST_F(SceneLoaderTest, PercentageTextUsesTheIntegerPart) {
  loader->autoLoadNextSceneOnComplete = false;
  panel->SetActive(true);
  loader->LoadScene("GamePlay");
  Frames(1);
  // The next frame adds its delta back, landing on 2.49 of 5 seconds. That is 49.8 percent, which
  // cuts to 49 where rounding would give 50.
  loader->sceneLoaderEnabledTime = 2.49f - engine::Time::deltaTime();
  Frames(1);
  EXPECT_EQ(text->text, "LOADING...     49%");
}

TEST_F(SceneLoaderTest, ReenablingRestartsTheElapsedTime) {
  panel->SetActive(true);
  Seconds(2.0);
  EXPECT_GT(loader->sceneLoaderEnabledTime, 1.9f);
  panel->SetActive(false);
  // No frame runs before the check, so the reset has to happen in the activation itself.
  panel->SetActive(true);
  EXPECT_FLOAT_EQ(loader->sceneLoaderEnabledTime, 0.0f);
}

TEST_F(SceneLoaderTest, FrozenTimeHoldsTheLoadingScreen) {
  panel->SetActive(true);
  loader->LoadScene("GamePlay");
  Time::SetTimeScale(0.0f);
  // Far more than the minimum, yet at scale 0 none of it counts toward the elapsed time.
  Seconds(20.0);
  EXPECT_FLOAT_EQ(loader->sceneLoaderEnabledTime, 0.0f);
  EXPECT_FALSE(InGamePlay());
}

struct TimeScaleCase {
  const char* name;
  float timeScale;  // what was left running under the loading screen
};

class SceneLoaderTimeScaleTest : public SceneLoaderTest,
                                 public ::testing::WithParamInterface<TimeScaleCase> {};

// A slowed game stretches the minimum time by its scale; the next scene still starts at
// normal speed and heard.
TEST_P(SceneLoaderTimeScaleTest, ASlowedGameStretchesTheScreenAndTheNewSceneRunsAtNormalSpeed) {
  panel->SetActive(true);
  loader->LoadScene("GamePlay");
  Time::SetTimeScale(GetParam().timeScale);
  // Silenced on purpose, so the checks at the end prove that the change of scene brings the stored
  // volume back.
  AudioListener::volume = 0.0f;
  // With a wait of 5, a scale of 0.01 gives 500 seconds: the checks fall at 490 and 510, two
  // percent either side. At 0.2 it is 25 seconds, checked at 24.5 and 25.5.
  const double stretched = loader->waitTimeToLoad / GetParam().timeScale;
  Seconds(stretched * 0.98);
  EXPECT_FALSE(InGamePlay()) << "still the minimum time";
  Seconds(stretched * 0.04);
  EXPECT_TRUE(InGamePlay());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(AudioListener::volume, game::ListenerSettings::StoredVolume());
  EXPECT_GT(AudioListener::volume, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, SceneLoaderTimeScaleTest,
                         ::testing::Values(TimeScaleCase{"shop", 0.01f},
                                           TimeScaleCase{"cutSceneCloseUp", 0.2f},
                                           TimeScaleCase{"slowMotion", 0.3f}),
                         [](const auto& test) { return std::string(test.param.name); });

// The gameplay loading screen closed mid-load (its panel hidden, its routine stopped)
// leaves a load held back that nothing can let through; it must not hold up the next one.
TEST_F(SceneLoaderTest, ALoadItsScreenLetGoOfHoldsUpNoOther) {
  panel->SetActive(true);
  loader->LoadScene("GamePlay");
  Seconds(1.0);
  panel->SetActive(false);
  Frames(1);
  panel->SetActive(true);
  loader->LoadScene("EnviornmentScene", LoadSceneMode::Additive);
  // Counted from the second showing, this is just past the minimum. If the abandoned GamePlay load
  // still blocked the queue, the arena would not appear.
  Seconds(5.2);
  EXPECT_NE(FindGameObject("arena"), nullptr);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(InGamePlay()) << "the load let go of stays dropped";
}

TEST_F(SceneLoaderTest, ReshownScreenThatStartsByItselfLoadsAgain) {
  loader->executeInStart = true;
  loader->sceneName_s = "GamePlay";
  panel->SetActive(true);
  Seconds(3.0);
  panel->SetActive(false);
  Seconds(1.0);
  // The first showing's three seconds must not carry over, and the automatic start has to act on
  // this showing too, not just the first.
  panel->SetActive(true);
  Seconds(4.9);
  EXPECT_FALSE(InGamePlay()) << "the minimum time counts again from the second showing";
  Seconds(0.2);
  EXPECT_TRUE(InGamePlay());
}

TEST_F(SceneLoaderTest, AdditiveLoadShowsAssetTextAndHidesPanel) {
  panel->SetActive(true);
  loader->LoadScene("EnviornmentScene", LoadSceneMode::Additive);
  Seconds(2.0);
  EXPECT_EQ(text->text.rfind("LOADING Assets...     ", 0), 0u);
  Seconds(3.2);
  EXPECT_NE(FindGameObject("arena"), nullptr);
  EXPECT_FALSE(panel->activeSelf());
  // An additive load leaves MainMenu in place and active, so the panel does not vanish with its
  // scene and has to be hidden by the loader.
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "MainMenu");
}

TEST_F(SceneLoaderTest, UnknownSceneKeepsWaitingWithoutCrashing) {
  panel->SetActive(true);
  loader->LoadScene("NoSuchScene");
  // Past the five-second minimum, so the panel is still up because the scene never arrives; the
  // log has to name it.
  Seconds(7.0);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(Log::CapturedContains("NoSuchScene"));
}

}  // namespace
