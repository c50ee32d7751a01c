#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "audio/SoundManager.h"
#include "engine/Input.h"
#include "engine/audio/AudioBackend.h"
#include "engine/platform/Application.h"
#include "engine/platform/Display.h"
#include "engine/store/Prefs.h"
#include "engine/ui/AudioListener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/window/UiPointer.h"
#include "frontend/UiKeyboard.h"
#include "frontend/settings/DisplayOptions.h"
#include "frontend/settings/DisplayScreen.h"
#include "frontend/settings/HardCoreSystemSettingsController.h"
#include "persistence/PersistentKeys.h"
#include "persistence/PlayerPrefsHandlerExtensions.h"
#include "support/MenuFixture.h"
#include "support/RecordingAudioBackend.h"
#include "support/SaveFile.h"
#include "support/TestNames.h"

namespace {

using engine::Application;
using engine::Display;
using game::DisplayOptions;
using Mode = Display::Mode;

// Launches of the game on one save: the device tuning, then the player's options, then the
// tuning's first frame, as the windowed run starts.
class DisplayOptionsTest : public SaveFileTest {
 protected:
  void SetUp() override {
    SaveFileTest::SetUp();
    StartEngine();
  }
  // The device class is the first launch's for good.
  void Launch(int graphicsMemory = 8192) {
    StartEngine();
    Application::SetResolution(1920, 1080, false);
    game::PlayerPrefsHandlerExtensions::ScreenWidth();  // the native size is captured once
    Application::SetGraphicsMemorySize(graphicsMemory);
    engine::GameObject::Create("tuner").AddComponent<game::HardCoreSystemSettingsController>();
    DisplayOptions::Apply();
    engine->RunFrames(1, 1.0f / 60.0f);
  }
};

TEST_F(DisplayOptionsTest, EveryOptionIsKeptAcrossRuns) {
  Launch();
  DisplayOptions::SetResolution({1600, 900});
  DisplayOptions::SetWindowMode(Mode::Borderless);
  DisplayOptions::SetVSync(true);
  DisplayOptions::SetFrameRateCap(144);
  DisplayOptions::SetUiScale(0.8f);
  DisplayOptions::SetMusicVolume(0.3f);
  DisplayOptions::SetEffectsVolume(0.6f);
  EXPECT_EQ(Display::WindowMode(), Mode::Borderless) << "applied at once";
  EXPECT_EQ(Application::TargetFrameRate(), 144);
  EXPECT_FLOAT_EQ(engine::AudioListener::musicVolume.get(), 0.3f);

  Launch();
  EXPECT_EQ(Application::ScreenWidth(), 1600);
  EXPECT_EQ(Application::ScreenHeight(), 900);
  EXPECT_EQ(Display::WindowMode(), Mode::Borderless);
  EXPECT_TRUE(Display::VSync());
  EXPECT_EQ(Application::TargetFrameRate(), 144);
  EXPECT_FLOAT_EQ(Display::UiScale(), 0.8f);
  EXPECT_FLOAT_EQ(engine::AudioListener::musicVolume.get(), 0.3f);
  EXPECT_FLOAT_EQ(engine::AudioListener::effectsVolume.get(), 0.6f);
}

// What the player never chose is the device class's: a weak card renders smaller and at 30
// frames a second; a resolution and a cap the player chose win over it.
TEST_F(DisplayOptionsTest, TheDeviceTuningPicksOnlyWhatThePlayerLeft) {
  Launch(2048);
  EXPECT_EQ(Application::ScreenHeight(), 756);
  EXPECT_EQ(Application::TargetFrameRate(), 30);
  EXPECT_EQ(Display::WindowMode(), Mode::Windowed);
  EXPECT_FLOAT_EQ(Display::UiScale(), 1.0f);
  EXPECT_FLOAT_EQ(engine::AudioListener::musicVolume.get(), 1.0f) << "full until moved";

  DisplayOptions::SetResolution({1280, 720});
  DisplayOptions::SetFrameRateCap(60);
  Launch(2048);
  EXPECT_EQ(Application::ScreenWidth(), 1280);
  EXPECT_EQ(Application::ScreenHeight(), 720);
  EXPECT_EQ(Application::TargetFrameRate(), 60);
}

struct StoredCase {
  const char* name;
  const char* key;
  float value;  // stored as an integer for the integer keys
  bool integer;
};

class StoredDisplayValueTest : public DisplayOptionsTest,
                               public ::testing::WithParamInterface<StoredCase> {};

// A save edited by hand or damaged: a clear log line and a usable window.
TEST_P(StoredDisplayValueTest, OutOfRangeIsLoggedAndReadAsSomethingUsable) {
  const StoredCase& c = GetParam();
  if (c.integer)
    engine::Prefs::SetInt(c.key, static_cast<int>(c.value));
  else
    engine::Prefs::SetFloat(c.key, c.value);
  engine::Log::ClearCaptured();
  Launch();
  EXPECT_TRUE(engine::Log::CapturedContains(c.key)) << "a line naming " << c.key;
  EXPECT_GE(static_cast<int>(Display::WindowMode()), 0);
  EXPECT_LE(static_cast<int>(Display::WindowMode()), 2);
  EXPECT_GE(Display::UiScale(), Display::kMinUiScale);
  EXPECT_LE(Display::UiScale(), 1.0f);
  EXPECT_GT(Application::ScreenWidth(), 0);
  EXPECT_GT(Application::ScreenHeight(), 0);
  EXPECT_NE(Application::TargetFrameRate(), 0);
  EXPECT_GE(engine::AudioListener::musicVolume.get(), 0.0f);
  EXPECT_LE(engine::AudioListener::musicVolume.get(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, StoredDisplayValueTest,
    ::testing::Values(StoredCase{"ModeSeven", "WindowMode", 7.0f, true},
                      StoredCase{"NegativeWidth", "ResolutionWidth", -5.0f, true},
                      StoredCase{"HugeCap", "FrameRateCap", 100000.0f, true},
                      StoredCase{"ScaleFive", "UiScale", 5.0f, false},
                      StoredCase{"ScaleNotANumber", "UiScale",
                                 std::numeric_limits<float>::quiet_NaN(), false},
                      StoredCase{"MusicTooLoud", "MusicVolume", 3.0f, false}),
    [](const auto& test) { return TestName(test.param.name); });

// Each channel has its own volume: music sources follow the music one, the rest the effects
// one, whatever plays already.
TEST_F(DisplayOptionsTest, MusicAndEffectsHaveTheirOwnVolumes) {
  auto backend = std::make_shared<RecordingAudioBackend>();
  engine::AudioBackend::SetCurrent(backend);
  auto& object = engine::GameObject::Create("sounds");
  auto& music = object.AddComponent<engine::AudioSource>();
  music.music = true;
  music.clip = std::make_shared<engine::AudioClip>(engine::AudioClip{"music_menu", 10.0f});
  music.loop = true;
  auto& effect = engine::GameObject::Create("effect").AddComponent<engine::AudioSource>();
  effect.clip = std::make_shared<engine::AudioClip>(engine::AudioClip{"coin", 1.0f});
  DisplayOptions::SetMusicVolume(0.25f);
  DisplayOptions::SetEffectsVolume(0.5f);
  music.Play();
  effect.Play();
  ASSERT_EQ(backend->Calls("play", "music_menu").size(), 1u);
  EXPECT_FLOAT_EQ(backend->Calls("play", "music_menu")[0].volume, 0.25f);
  EXPECT_FLOAT_EQ(backend->Calls("play", "coin")[0].volume, 0.5f);
  DisplayOptions::SetMusicVolume(0.75f);
  music.SetVolume(1.0f);  // any change of a playing source is heard at the channel's volume
  EXPECT_FLOAT_EQ(backend->calls.back().volume, 0.75f);
  engine::AudioBackend::SetCurrent(nullptr);
}

// The UI scale draws every canvas smaller, centred, and taps follow it.
TEST_F(DisplayOptionsTest, TheUiScaleShrinksTheCanvasInTheMiddleOfTheWindow) {
  auto& object = engine::GameObject::Create("canvas");
  auto& canvas = object.AddComponent<engine::Canvas>();
  DisplayOptions::SetUiScale(0.8f);
  const engine::CanvasFit fit = engine::CanvasFit::Of(canvas, {1920.0f, 1080.0f});
  EXPECT_FLOAT_EQ(fit.scale, 0.8f);
  EXPECT_FLOAT_EQ(fit.offset.x, 192.0f);
  EXPECT_FLOAT_EQ(fit.offset.y, 108.0f);
  const glm::vec2 middle = fit.ToCanvas({960.0f, 540.0f}, {1920.0f, 1080.0f});
  EXPECT_FLOAT_EQ(middle.x, 960.0f);
  EXPECT_FLOAT_EQ(middle.y, 540.0f);
}

// The display screen, opened from the menu's settings as a player opens it.
class DisplayScreenTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    game::keys::privacyPolicy.Set(1);
    OpenMenu();
    ASSERT_TRUE(Press("settingsButton"));
    ASSERT_TRUE(Press("displayButton"));
    ASSERT_TRUE(Shown("displayPanel"));
  }
  static std::string Label(const std::string& button) {
    engine::GameObject* object = Find(button);
    engine::GameObject* label = object ? object->FindChild("label") : nullptr;
    return label ? label->GetComponent<engine::Text>()->text : "<missing>";
  }
};

TEST_F(DisplayScreenTest, EveryButtonChangesItsOptionAtOnce) {
  ASSERT_TRUE(Press("fullScreenButton"));
  EXPECT_EQ(Display::WindowMode(), Mode::FullScreen);
  EXPECT_EQ(DisplayOptions::WindowMode(), Mode::FullScreen);
  ASSERT_TRUE(Press("borderlessButton"));
  EXPECT_EQ(Display::WindowMode(), Mode::Borderless);
  ASSERT_TRUE(Press("windowedButton"));
  EXPECT_EQ(Display::WindowMode(), Mode::Windowed);

  // The headless display lists 2560x1440 down to 1280x720; the window is 1920x1080.
  EXPECT_EQ(TextOf("resolutionValue"), "1920 x 1080");
  ASSERT_TRUE(Press("resolutionNext"));
  EXPECT_EQ(TextOf("resolutionValue"), "1600 x 900");
  EXPECT_EQ(Application::ScreenWidth(), 1600);
  ASSERT_TRUE(Press("resolutionPrevious"));
  ASSERT_TRUE(Press("resolutionPrevious"));
  ASSERT_TRUE(Press("resolutionPrevious"));
  EXPECT_EQ(TextOf("resolutionValue"), "2560 x 1440") << "held at the largest";

  EXPECT_EQ(Label("vSyncButton"), "OFF");
  ASSERT_TRUE(Press("vSyncButton"));
  EXPECT_EQ(Label("vSyncButton"), "ON");
  EXPECT_TRUE(Display::VSync());

  Application::SetTargetFrameRate(60);
  ASSERT_TRUE(Press("frameCapNext"));
  EXPECT_EQ(TextOf("frameCapValue"), "90 FPS");
  EXPECT_EQ(Application::TargetFrameRate(), 90);

  ASSERT_TRUE(Press("uiScalePrevious"));
  EXPECT_EQ(TextOf("uiScaleValue"), "90 %");
  EXPECT_FLOAT_EQ(Display::UiScale(), 0.9f);

  ASSERT_TRUE(Press("musicDown"));
  ASSERT_TRUE(Press("musicDown"));
  EXPECT_NEAR(engine::AudioListener::musicVolume.get(), 0.8f, 1e-5f);
  EXPECT_NEAR(Find("musicSlider")->GetComponent<engine::Slider>()->value(), 0.8f, 1e-5f);
  Find("effectsSlider")->GetComponent<engine::Slider>()->SetValue(0.4f);
  EXPECT_NEAR(engine::AudioListener::effectsVolume.get(), 0.4f, 1e-5f);
  EXPECT_NEAR(engine::Prefs::GetFloat("SFXVolume", -1.0f), 0.4f, 1e-5f);

  ASSERT_TRUE(Press("closeDisplayButton"));
  EXPECT_FALSE(Shown("displayPanel"));
  EXPECT_TRUE(Shown("settingsPanel"));
}

// Every control of the screen is a button the menus' keys and a pad reach: the d-pad moves
// to the vsync button (after the three window modes and the resolution's two) and A presses it.
TEST_F(DisplayScreenTest, APadReachesTheControls) {
  engine::GameObject::Create("keys").AddComponent<game::UiKeyboard>();
  Frames(2);
  for (int i = 0; i < 6; ++i) {
    engine::Input::SetPadButton("dpdown", true);
    Frames(1);
    engine::Input::SetPadButton("dpdown", false);
    Frames(1);
  }
  engine::Input::SetPadButton("a", true);
  Frames(1);
  engine::Input::SetPadButton("a", false);
  Frames(1);
  EXPECT_TRUE(Display::VSync());
  engine::Input::SetKey("Escape", true);
  Frames(1);
  EXPECT_FALSE(Shown("displayPanel")) << "Escape takes the screen's BACK";
}

}  // namespace
