/*
 * Checks that the player's settings are stored, read back and applied to the engine. One group
 * runs the start-up tuner, which sorts the device into a class by graphics memory, seeds quality
 * tiers, sets the frame rate and may lower the resolution. Another drives the two settings
 * screens, first wired by hand and later as the real layout builds them. They meet in shared
 * state: the Prefs keys, the engine's quality level and the audio listener. Most tests store
 * values first and activate the component afterwards, because activation is when the stored values
 * are read. The rest covers small interface helpers.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/platform/Application.h"
#include "engine/store/PersistentStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/AudioListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/HeightAndWidthMatcher.h"
#include "frontend/settings/HardCoreSystemSettingsController.h"
#include "frontend/settings/SettingManager.h"
#include "frontend/settings/SettingPannel.h"
#include "frontend/settings/SettingUIScale1.h"
#include "frontend/settings/SettingsScreen.h"
#include "frontend/settings/ShowFps.h"
#include "persistence/ListenerSettings.h"
#include "support/EngineFixture.h"

using engine::Application;
using engine::Prefs;
using engine::QualitySettings;
using game::HardCoreSystemSettingsController;
using game::RamType;

namespace {

// Fixture for the tuner. It keeps the preferences in a file, so an engine can be thrown away and a
// new one opened on the same save.
class SettingsTest : public EngineTest {
 protected:
  // Saved to a file, so that a relaunch finds what the last run stored.
  void SetUp() override {
    EngineTest::SetUp();
    // The process id separates test processes running at the same time, and the counter separates
    // the tests within one process.
    static int run = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("carcombat-settings-" + std::to_string(getpid()) + "-" + std::to_string(++run));
    // A process id can come round again, so leftovers from an earlier run are cleared before the
    // first open.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Restart();
  }
  void TearDown() override {
    // The base class tears down first, while the save directory still exists.
    EngineTest::TearDown();
    std::filesystem::remove_all(dir_);
  }

  // One launch of the game on the current save: the tuner is made and runs its first frame.
  void Launch(int graphicsMemory = 2048) {
    // The memory figure has to be in place before the tuner's first frame, which is when the tuner
    // sorts the device into a class.
    Application::SetGraphicsMemorySize(graphicsMemory);
    engine::GameObject::Create("tuner").AddComponent<HardCoreSystemSettingsController>();
    Frames(1);
  }

  // A fresh engine on the same save, as the next start of the game.
  void Relaunch(int graphicsMemory) {
    Restart();
    Launch(graphicsMemory);
  }

 private:
  // The old engine is destroyed first. With a plain assignment the new engine would be built, and
  // would open prefs.db, while the old one still existed.
  void Restart() {
    engine.reset();
    engine = std::make_unique<engine::Engine>(engine::PersistentStore::Open(dir_ / "prefs.db"));
  }

  std::filesystem::path dir_;
};

// A graphics memory figure and the class it must fall into.
struct RamCase {
  int megabytes;
  RamType type;
};

class RamTypeTest : public SettingsTest, public ::testing::WithParamInterface<RamCase> {};

// Asks for the class directly, without a tuner, on a new save where no earlier figure has been
// stored.
TEST_P(RamTypeTest, ClassFollowsTheGraphicsMemory) {
  Application::SetGraphicsMemorySize(GetParam().megabytes);
  EXPECT_EQ(HardCoreSystemSettingsController::GetCurrentRamType(), GetParam().type);
}

// The values sit in pairs on both sides of each limit: 2100 is still _2GB and 2101 is _3GB, 3149
// is still _3GB and 3150 is _4GB, and so on up to 8400, where _12GB starts.
INSTANTIATE_TEST_SUITE_P(
    Edges, RamTypeTest,
    ::testing::Values(RamCase{512, RamType::_2GB}, RamCase{2100, RamType::_2GB},
                      RamCase{2101, RamType::_3GB}, RamCase{3149, RamType::_3GB},
                      RamCase{3150, RamType::_4GB}, RamCase{4149, RamType::_4GB},
                      RamCase{4150, RamType::_6GB}, RamCase{6199, RamType::_6GB},
                      RamCase{6200, RamType::_8GB}, RamCase{8399, RamType::_8GB},
                      RamCase{8400, RamType::_12GB}),
    [](const auto& param) { return std::to_string(param.param.megabytes) + "MB"; });

// The memory figure is the input; the three tiers and the frame rate are what the first launch
// must produce from it.
struct TierCase {
  int megabytes;
  int postProcessing, quality, scriptQuality, frameRate;
};

class FirstLaunchTest : public SettingsTest, public ::testing::WithParamInterface<TierCase> {};

// The fallback of -1 matches no expected tier, so a key that was never written fails the
// comparison.
TEST_P(FirstLaunchTest, SeedsTheTiersOfTheClassAndItsFrameRate) {
  const TierCase c = GetParam();
  Launch(c.megabytes);
  EXPECT_EQ(Prefs::GetInt("PostProcessingSettings", -1), c.postProcessing);
  EXPECT_EQ(Prefs::GetInt("CurrentQualitySettings", -1), c.quality);
  EXPECT_EQ(Prefs::GetInt("CurrentScriptQualitySettings", -1), c.scriptQuality);
  EXPECT_EQ(Application::TargetFrameRate(), c.frameRate);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), c.quality) << "applied on the first frame";
}

// One device for each class. 3072 and 4096 differ only in post-processing, the frame rate rises to
// 60 from 6144 up, and 16384 lands in the _12GB class, the one that gets quality 3.
INSTANTIATE_TEST_SUITE_P(Classes, FirstLaunchTest,
                         ::testing::Values(TierCase{2048, 0, 0, 0, 30}, TierCase{3072, 1, 1, 0, 30},
                                           TierCase{4096, 2, 1, 0, 30}, TierCase{6144, 3, 2, 1, 60},
                                           TierCase{8192, 3, 2, 2, 60},
                                           TierCase{16384, 3, 3, 3, 60}),
                         [](const auto& param) {
                           return std::to_string(param.param.megabytes) + "MB";
                         });

// Guards the player's choice against the seeding. The second launch reports far more memory, so a
// tuner that classified or seeded again would change the values checked below.
TEST_F(SettingsTest, LaterLaunchesKeepTheClassAndTheTiersThePlayerChose) {
  Launch(2048);
  // Stores quality 2, which differs both from the 0 seeded for 2048 and from the 3 that 16384
  // would seed.
  engine::GameObject::Create("pannel").AddComponent<game::SettingPannel>().SetHigh();
  Relaunch(16384);
  EXPECT_EQ(HardCoreSystemSettingsController::GetCurrentRamType(), RamType::_2GB)
      << "the memory figure is captured once per install";
  EXPECT_EQ(Prefs::GetInt("CurrentQualitySettings", -1), 2);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
  // The player did not touch this tier, so it keeps the 0 of the first launch; seeding again for
  // 16384 would make it 3.
  EXPECT_EQ(Prefs::GetInt("PostProcessingSettings", -1), 0);
  EXPECT_EQ(Application::TargetFrameRate(), 30) << "set again on every launch";
}

// The native size a device starts with and the size it must render at after the tuner has run.
struct ResolutionCase {
  const char* name;
  int megabytes, nativeWidth, nativeHeight, width, height;
};

class ResolutionTest : public SettingsTest, public ::testing::WithParamInterface<ResolutionCase> {};

// Guards against shrinking the picture again on each start. The native size is remembered from the
// first launch, and later launches scale from it.
TEST_P(ResolutionTest, WeakDevicesRenderSmallerOnEveryLaunch) {
  const ResolutionCase c = GetParam();
  // Set before the launch, since the tuner takes the screen it finds on the first run as the
  // native size.
  Application::SetResolution(c.nativeWidth, c.nativeHeight, true);
  Launch(c.megabytes);
  EXPECT_EQ(Application::ScreenWidth(), c.width);
  EXPECT_EQ(Application::ScreenHeight(), c.height);
  EXPECT_TRUE(Application::IsFullScreen());
  Relaunch(c.megabytes);
  // Scaling the already reduced screen would shrink it again, for example 1344 * 0.7 to about 941
  // wide. A second tuner is run on the reduced screen to show that the width stays at 1344.
  Application::SetResolution(c.width, c.height, true);  // the screen as the last run left it
  engine::GameObject::Create("tuner2").AddComponent<HardCoreSystemSettingsController>();
  Frames(1);
  EXPECT_EQ(Application::ScreenWidth(), c.width) << "scaled from the native size again";
  EXPECT_EQ(Application::ScreenHeight(), c.height);
}

// The factors are 0.7 for 2048 (1920 to 1344) and two thirds for 4096 (2400 to 1600); 8192 keeps
// the native size.
INSTANTIATE_TEST_SUITE_P(
    Classes, ResolutionTest,
    ::testing::Values(ResolutionCase{"TwoGigabytes", 2048, 1920, 1080, 1344, 756},
                      ResolutionCase{"FourGigabytes", 4096, 2400, 1080, 1600, 720},
                      ResolutionCase{"EightGigabytes", 8192, 2400, 1080, 2400, 1080}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SettingsTest, SwitchedOffTheTunerLeavesEverythingAlone) {
  Application::SetGraphicsMemorySize(2048);
  auto& object = engine::GameObject::Create("tuner");
  // The object is inactive while the flag is cleared, so the tuner cannot start with the default
  // value.
  object.SetActive(false);
  object.AddComponent<HardCoreSystemSettingsController>().doRunOnStart = false;
  object.SetActive(true);
  Frames(1);
  EXPECT_FALSE(Prefs::HasKey("CurrentQualitySettings"));
  // -1 means that no frame rate was set. A tuner that ran with this memory would have chosen 30
  // and a height of 756.
  EXPECT_EQ(Application::TargetFrameRate(), -1);
  EXPECT_EQ(Application::ScreenHeight(), 1080);
}

TEST_F(SettingsTest, AnUnusableStoredNativeSizeKeepsTheResolution) {
  // The flag tells the tuner that a native size is already stored, so it reads the 0 and -5
  // instead of measuring the screen. It must reject them, log it and leave 1920 by 1080 alone.
  Prefs::SetInt("IsResSetted", 1);
  Prefs::SetInt("width", 0);
  Prefs::SetInt("height", -5);
  Launch(2048);
  EXPECT_EQ(Application::ScreenWidth(), 1920);
  EXPECT_EQ(Application::ScreenHeight(), 1080);
  EXPECT_TRUE(engine::Log::CapturedContains("is unusable"));
}

// ---- the settings screens ----

class SettingScreensTest : public EngineTest {
 protected:
  // Makes an object with an image but no click handling. The sprite starts as "unset", which
  // matches neither the selected nor the normal sprite, so a screen that never touched it is
  // noticed.
  engine::GameObject& Button(const char* name) {
    auto& object = engine::GameObject::Create(name);
    object.AddComponent<engine::Image>().sprite = "unset";
    return object;
  }

  // Returns the manager on an inactive object with its references filled in. The test stores its
  // preferences and then activates the object, so the manager never wakes with half its fields
  // empty. The sliders get no change callbacks, so tests call the setters themselves.
  game::SettingManager& MakeManager() {
    auto& object = engine::GameObject::Create("settings");
    object.SetActive(false);
    auto& manager = object.AddComponent<game::SettingManager>();
    manager.soundToggle = &engine::GameObject::Create("sound").AddComponent<engine::Scrollbar>();
    manager.musicToggle = &engine::GameObject::Create("music").AddComponent<engine::Scrollbar>();
    manager.vibrationToggle =
        &engine::GameObject::Create("vibration").AddComponent<engine::Scrollbar>();
    manager.volumeSlider = &engine::GameObject::Create("volume").AddComponent<engine::Slider>();
    manager.sensitivitySlider =
        &engine::GameObject::Create("sensitivity").AddComponent<engine::Slider>();
    manager.lowQualityButton = &Button("low");
    manager.mediumQualityButton = &Button("medium");
    manager.highQualityButton = &Button("high");
    manager.SelectedButtonSprite = "selected";
    manager.UnSelectedButtonSprite = "normal";
    manager.MainMenuPanel = &engine::GameObject::Create("MainMenuPanel");
    manager.SettingsPanel = &engine::GameObject::Create("SettingsPanel");
    manager.TimeManagerPanel = &engine::GameObject::Create("TimeManagerPanel");
    return manager;
  }

  // Gives the name of the first marked button in the order low, medium, high, or "none". If two
  // were marked, only the lower one would be reported.
  static std::string Marked(const game::SettingManager& manager) {
    for (const auto& button :
         {manager.lowQualityButton, manager.mediumQualityButton, manager.highQualityButton})
      if (button->GetComponent<engine::Image>()->sprite == "selected") return button->name;
    return "none";
  }

  // Same pattern as MakeManager: inactive until the test activates it, so that the stored values
  // are read with all references in place.
  game::SettingPannel& MakePannel() {
    auto& object = engine::GameObject::Create("settingPannel");
    object.SetActive(false);
    auto& pannel = object.AddComponent<game::SettingPannel>();
    pannel.volumeSlider = &engine::GameObject::Create("volume").AddComponent<engine::Slider>();
    // The order matters, because the position in the list is the quality level: low is 0, medium 1
    // and high 2.
    for (const char* name : {"low", "medium", "high"})
      pannel.buttonsImages.emplace_back(Button(name).GetComponent<engine::Image>());
    pannel.SelectedSprite = "selected";
    pannel.NormalSprite = "normal";
    pannel.soundImage = Button("soundImage").GetComponent<engine::Image>();
    pannel.soundOnSprite = "on";
    pannel.soundOffSprite = "off";
    return pannel;
  }
};

TEST_F(SettingScreensTest, TheMenuScreenShowsTheStoredValues) {
  Prefs::SetInt("SoundFlag", 0);
  Prefs::SetInt("MusicFlag", 1);
  Prefs::SetInt("VibrationFlag", 0);
  Prefs::SetFloat("VolumeValue", 0.4f);
  Prefs::SetFloat("SensitivityValue", 0.6f);
  Prefs::SetInt("QualityLevelValue", 0);
  // Deliberately contradicts the stored 0, so the mark shows which of the two sources the screen
  // follows.
  QualitySettings::SetQualityLevel(2);
  game::SettingManager& manager = MakeManager();
  manager.gameObject().SetActive(true);
  EXPECT_FLOAT_EQ(manager.soundToggle->value(), 0.0f);
  EXPECT_FLOAT_EQ(manager.musicToggle->value(), 1.0f);
  EXPECT_FLOAT_EQ(manager.vibrationToggle->value(), 0.0f);
  EXPECT_FLOAT_EQ(manager.volumeSlider->value(), 0.4f);
  EXPECT_FLOAT_EQ(manager.sensitivitySlider->value(), 0.6f);
  EXPECT_EQ(Marked(manager), "low") << "the stored choice wins over the engine's level";
}

// Nothing is stored beforehand and a missing flag reads as on, so the first toggle of each switch
// turns it off.
TEST_F(SettingScreensTest, TheSoundSwitchPausesAllAudioAndIsStored) {
  game::SettingManager& manager = MakeManager();
  manager.gameObject().SetActive(true);
  manager.ToggleSound();
  EXPECT_EQ(Prefs::GetInt("SoundFlag", -1), 0);
  // A press moves the sound switch to 0.2 or 0.8, whereas opening the screen places it at 0 or 1.
  EXPECT_FLOAT_EQ(manager.soundToggle->value(), 0.2f);
  EXPECT_TRUE(engine::AudioListener::pause.get());
  EXPECT_FALSE(manager.soundFlag);
  manager.ToggleSound();
  EXPECT_EQ(Prefs::GetInt("SoundFlag", -1), 1);
  EXPECT_FLOAT_EQ(manager.soundToggle->value(), 0.8f);
  EXPECT_FALSE(engine::AudioListener::pause.get());

  manager.ToggleMusic();
  EXPECT_EQ(Prefs::GetInt("MusicFlag", -1), 0);
  EXPECT_FLOAT_EQ(manager.musicToggle->value(), 0.0f);
  // Sound is on again at this point, so the pause check below would notice a vibration toggle that
  // touched the audio.
  manager.ToggleVibration();
  EXPECT_EQ(Prefs::GetInt("VibrationFlag", -1), 0);
  EXPECT_FALSE(engine::AudioListener::pause.get()) << "vibration leaves audio alone";
}

// The restart is covered through the CurrentQualitySettings key: it is the one the tuner applies
// at launch, so it has to follow QualityLevelValue.
TEST_F(SettingScreensTest, QualityButtonsSetTheEngineAndSurviveARestart) {
  struct Case {
    int pressed, level;
    const char* marked;
  };
  game::SettingManager& manager = MakeManager();
  manager.gameObject().SetActive(true);
  // The indexes 7 and -1 are not buttons: they set level 2 but leave the marks alone. Low is
  // pressed again just before them, so the unchanged mark differs from the level.
  for (const Case& c : {Case{0, 0, "low"}, Case{1, 1, "medium"}, Case{2, 2, "high"},
                        Case{0, 0, "low"}, Case{7, 2, "low"}, Case{-1, 2, "low"}}) {
    SCOPED_TRACE(c.pressed);
    manager.SetQuality(c.pressed);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
    EXPECT_EQ(Prefs::GetInt("QualityLevelValue", -1), c.level);
    EXPECT_EQ(Prefs::GetInt("CurrentQualitySettings", -1), c.level) << "applied at launch";
    EXPECT_EQ(Marked(manager), c.marked);
  }
}

TEST_F(SettingScreensTest, SlidersStoreVolumeAndSensitivity) {
  game::SettingManager& manager = MakeManager();
  manager.gameObject().SetActive(true);
  manager.volumeSlider->SetValue(0.5f);
  // Moving the slider does nothing by itself with this hand-wired manager; the call reads the
  // slider, stores the value and passes it to the listener.
  manager.SetVolume();
  manager.sensitivitySlider->SetValue(0.3f);
  manager.SetSensitivity();
  EXPECT_FLOAT_EQ(Prefs::GetFloat("VolumeValue", -1.0f), 0.5f);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume.get(), 0.5f);
  // Read through the static getter, which needs no screen and takes the value from the store.
  EXPECT_FLOAT_EQ(game::SettingManager::GetSensitivity(), 0.3f);
}

// The time manager panel goes with the main menu: both hide when the settings open and both return
// when they close.
TEST_F(SettingScreensTest, OpenAndCloseSwapThePanels) {
  game::SettingManager& manager = MakeManager();
  manager.gameObject().SetActive(true);
  manager.OpenSettingsPanel();
  EXPECT_FALSE(manager.MainMenuPanel->activeSelf());
  EXPECT_FALSE(manager.TimeManagerPanel->activeSelf());
  EXPECT_TRUE(manager.SettingsPanel->activeSelf());
  manager.CloseSettingsPanel();
  EXPECT_TRUE(manager.MainMenuPanel->activeSelf());
  EXPECT_TRUE(manager.TimeManagerPanel->activeSelf());
  EXPECT_FALSE(manager.SettingsPanel->activeSelf());
}

// This screen keeps its own keys, CurrentVolume and Sound, apart from the VolumeValue and
// SoundFlag of the menu screen.
TEST_F(SettingScreensTest, ThePannelsSoundButtonMutesAndRestoresTheStoredVolume) {
  Prefs::SetFloat("CurrentVolume", 0.6f);
  game::SettingPannel& pannel = MakePannel();
  pannel.gameObject().SetActive(true);
  EXPECT_FLOAT_EQ(pannel.volumeSlider->value(), 0.6f);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume.get(), 0.6f);
  EXPECT_EQ(pannel.soundImage->sprite, "on");

  pannel.SetSound();  // "Sound" missing reads as on
  EXPECT_EQ(Prefs::GetInt("Sound", -1), 0);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume.get(), 0.0f);
  EXPECT_EQ(pannel.soundImage->sprite, "off");
  // Activation applies the stored volume again, so the stored mute has to win over the 0.6 that is
  // still saved.
  pannel.gameObject().SetActive(false);
  pannel.gameObject().SetActive(true);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume.get(), 0.0f) << "reopening keeps it muted";

  // Getting 0.6 back works only if muting left CurrentVolume untouched and silenced just the
  // listener.
  pannel.SetSound();
  EXPECT_EQ(Prefs::GetInt("Sound", -1), 1);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume.get(), 0.6f);
  EXPECT_EQ(pannel.soundImage->sprite, "on");

  pannel.volumeSlider->SetValue(0.3f);
  pannel.ChangeVolume();
  EXPECT_FLOAT_EQ(Prefs::GetFloat("CurrentVolume", -1.0f), 0.3f);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume.get(), 0.3f);
}

// Opening the screen both applies and repairs the stored level: 3, which the tuner seeds for the
// largest memory class, has no button here and is written back as 2.
TEST_F(SettingScreensTest, ThePannelAppliesTheStoredQualityAndRewritesUnknownOnesAsHigh) {
  struct Case {
    int stored, level;
    const char* marked;
  };
  for (const Case& c : {Case{0, 0, "low"}, Case{1, 1, "medium"}, Case{3, 2, "high"}}) {
    SCOPED_TRACE(c.stored);
    Prefs::SetInt("CurrentQualitySettings", c.stored);
    game::SettingPannel& pannel = MakePannel();
    pannel.gameObject().SetActive(true);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
    EXPECT_EQ(Prefs::GetInt("CurrentQualitySettings", -1), c.level);
    // Checks all the images, so a second button left marked would fail as well.
    for (const auto& image : pannel.buttonsImages)
      EXPECT_EQ(image->sprite, image->gameObject().name == c.marked ? "selected" : "normal");
    // The old pannel is destroyed and a frame is run before the next case, so that two of them do
    // not work on the same keys.
    engine::Destroy(&pannel.gameObject());
    Frames(1);
  }
}

// A volume of 7 is read as full, so the other stored volume, 0.5, alone decides what the listener
// gets.
TEST_F(SettingScreensTest, StoredVolumesOutOfRangeAreLoggedAndReadAsFull) {
  Prefs::SetFloat("CurrentVolume", 7.0f);
  Prefs::SetFloat("VolumeValue", 0.5f);
  game::ListenerSettings::Apply();
  EXPECT_FLOAT_EQ(engine::AudioListener::volume.get(), 0.5f);
  EXPECT_TRUE(engine::Log::CapturedContains("Stored CurrentVolume"));
  // The two bad sensitivities are treated differently: -3 is out of range and reads as the full
  // 1.0, while 0 is raised to the minimum.
  Prefs::SetFloat("SensitivityValue", -3.0f);
  EXPECT_FLOAT_EQ(game::SettingManager::GetSensitivity(), 1.0f);
  Prefs::SetFloat("SensitivityValue", 0.0f);
  EXPECT_FLOAT_EQ(game::SettingManager::GetSensitivity(), game::SettingManager::kMinSensitivity)
      << "a car must still steer";
}

// ---- the small utilities ----

TEST_F(EngineTest, ShowFpsReadsFrameTimeAndRate) {
  // The time is 1000 divided by the rate: 1000 / 60 is 16.6667. A rate of 0 must still give a
  // finite number.
  EXPECT_EQ(game::ShowFps::Format(60.0f), "16.6667 ms\n60 fps");
  EXPECT_EQ(game::ShowFps::Format(0.0f), "100000000 ms\n0 fps");
  auto& canvas = engine::GameObject::Create("canvas");
  canvas.AddComponent<engine::Canvas>();
  auto& fps = canvas.AddComponent<game::ShowFps>();
  // The text is not refreshed on each frame: after 10 frames it is still empty, and after 40 it
  // holds a reading.
  Frames(10);
  EXPECT_EQ(fps.fpsText, "");
  Frames(30);
  EXPECT_EQ(fps.fpsText, "16.6667 ms\n60 fps");
  // The test adds no label, so finding one shows that the component creates it under its own
  // object.
  const auto* label = canvas.FindChild("fpsLabel");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<engine::Text>()->text, fps.fpsText);
  EXPECT_EQ(label->GetComponent<engine::Text>()->alignment, engine::TextAnchor::MiddleLeft);
}

// The child's width is set to the parent's height, 120, while its own height of 80 stays. This
// happens once, when an image is first present, so raising the parent to 500 later has no effect.
TEST_F(EngineTest, HeightAndWidthMatcherMatchesTheParentsHeightOnce) {
  auto& canvas = engine::GameObject::Create("canvas");
  canvas.AddComponent<engine::Canvas>();
  auto& parent = engine::GameObject::Create("parent", &canvas);
  parent.AddComponent<engine::RectTransform>().sizeDelta = {300.0f, 120.0f};
  auto& child = engine::GameObject::Create("child", &parent);
  auto& rect = child.AddComponent<engine::RectTransform>();
  rect.sizeDelta = {50.0f, 80.0f};
  auto& matcher = child.AddComponent<game::HeightAndWidthMatcher>();
  Frames(1);
  EXPECT_FALSE(matcher.isSetted) << "waits for an image";
  auto& image = child.AddComponent<engine::Image>();
  Frames(1);
  EXPECT_TRUE(matcher.isSetted);
  EXPECT_TRUE(image.preserveAspect);
  EXPECT_EQ(rect.sizeDelta, glm::vec2(120.0f, 80.0f));
  parent.GetComponent<engine::RectTransform>()->sizeDelta.y = 500.0f;
  Frames(1);
  EXPECT_FLOAT_EQ(rect.sizeDelta.x, 120.0f) << "runs once";
}

// A corner position, the kind of corner it is, and the scale change expected per frame.
struct ScaleCase {
  const char* name;
  game::SettingUIScale1::ScaleType type;
  glm::vec3 corner;
  float step;
};

class SettingUIScale1Test : public EngineTest, public ::testing::WithParamInterface<ScaleCase> {};

// The reference is never moved, so the corner's position gives its side directly. Two frames show
// that the step adds up: 0.01 ends at 1.02 and -0.01 at 0.98.
TEST_P(SettingUIScale1Test, StepsTheScaleTowardTheReference) {
  const ScaleCase c = GetParam();
  auto& target = engine::GameObject::Create("target");
  auto& reference = engine::GameObject::Create("reference");
  auto& corner = engine::GameObject::Create("corner");
  corner.transform().SetPosition(c.corner);
  auto& scaler = corner.AddComponent<game::SettingUIScale1>();
  scaler.objectToScale = &target;
  scaler.referenceObjectTransform = &reference;
  scaler.scaleType = c.type;
  Frames(2);
  EXPECT_NEAR(target.transform().localScale.x, 1.0f + 2.0f * c.step, 1e-5f);
  EXPECT_NEAR(target.transform().localScale.z, 1.0f + 2.0f * c.step, 1e-5f);
}

using ScaleType = game::SettingUIScale1::ScaleType;
// BottomLeft grows the target only with the corner to the right and above, and shrinks it in the
// other three quadrants. TopRight grows it at the left and below. An x equal to the reference's
// leaves the scale alone.
INSTANTIATE_TEST_SUITE_P(
    Quadrants, SettingUIScale1Test,
    ::testing::Values(ScaleCase{"BottomLeftRightAbove", ScaleType::BottomLeft, {1, 1, 0}, 0.01f},
                      ScaleCase{"BottomLeftRightBelow", ScaleType::BottomLeft, {1, -1, 0}, -0.01f},
                      ScaleCase{"BottomLeftLeftAbove", ScaleType::BottomLeft, {-1, 1, 0}, -0.01f},
                      ScaleCase{"BottomLeftLeftBelow", ScaleType::BottomLeft, {-1, -1, 0}, -0.01f},
                      ScaleCase{"TopRightRightAbove", ScaleType::TopRight, {1, 1, 0}, -0.01f},
                      ScaleCase{"TopRightLeftAbove", ScaleType::TopRight, {-1, 1, 0}, -0.01f},
                      ScaleCase{"TopRightLeftBelow", ScaleType::TopRight, {-1, -1, 0}, 0.01f},
                      ScaleCase{"OnTheReferenceLine", ScaleType::BottomLeft, {0, 1, 0}, 0.0f}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace

namespace {

// Fixture for the screen as the game builds it, with the layout's own buttons and sliders in place
// of the hand-made ones above.
class SettingsScreenTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    title = &engine::GameObject::Create("titlePanel");
    panel = &engine::GameObject::Create("settingsPanel");
    // Switched off before Build, so the screen first activates when a test asks for it, after the
    // test has stored its values.
    panel->SetActive(false);
    screen = &game::SettingsScreen::Build(*panel, title, nullptr);
  }

  // Invokes the click handler directly, so it does not check that the button is visible or can be
  // reached. A missing button ends this helper and marks the test as failed, but the calling test
  // carries on.
  static void Press(const char* name) {
    engine::GameObject* button = engine::FindGameObject(name);
    ASSERT_NE(button, nullptr) << name;
    button->GetComponent<engine::Button>()->onClick.Invoke();
  }

  engine::GameObject* title = nullptr;
  engine::GameObject* panel = nullptr;
  game::SettingManager* screen = nullptr;
};

TEST_F(SettingsScreenTest, TheLayoutsButtonsAndSlidersReachTheScreen) {
  EXPECT_FALSE(engine::Log::CapturedContains("cannot run"));
  // Stored after Build but before activation, which shows that the slider is filled when the panel
  // opens and not when it is built.
  Prefs::SetFloat("SensitivityValue", 0.5f);
  panel->SetActive(true);
  EXPECT_FLOAT_EQ(screen->sensitivitySlider->value(), 0.5f);
  EXPECT_FLOAT_EQ(screen->soundToggle->value(), 1.0f);

  Press("soundButton");
  EXPECT_EQ(Prefs::GetInt("SoundFlag", -1), 0);
  Press("musicButton");
  EXPECT_EQ(Prefs::GetInt("MusicFlag", -1), 0);
  Press("vibrationButton");
  EXPECT_EQ(Prefs::GetInt("VibrationFlag", -1), 0);
  Press("mediumQualityButton");
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
  EXPECT_EQ(engine::FindGameObject("mediumQualityButton")->GetComponent<engine::Image>()->sprite,
            "option_selected");
  // No setter is called here: the built layout connects the slider's change to the store, which
  // MakeManager does not do.
  screen->volumeSlider->SetValue(0.25f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("VolumeValue", -1.0f), 0.25f);
  screen->sensitivitySlider->SetValue(0.0f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("SensitivityValue", -1.0f), game::SettingManager::kMinSensitivity)
      << "the slider stops where the car still steers";

  Press("closeSettingsButton");
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(title->activeSelf());
}

}  // namespace
