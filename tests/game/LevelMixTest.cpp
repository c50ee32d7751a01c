/*
 * Measures what the gameplay scene sounds like by rendering it through the real mixer in step with
 * the simulation. A wrapper backend passes each call on to the mixer and notes the clips that
 * start, so tests can check both which clips were played and how loud the result was. Listen
 * drives everything: it runs game frames, renders the matching slice of sound, returns it, and
 * adds it to a capture of the whole test. Loudness is compared between stretches or between
 * channels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "combat/ai/AIGroup.h"
#include "combat/vehicle/VehicleDamage.h"
#include "engine/Engine.h"
#include "engine/audio/OpenAlAudio.h"
#include "engine/store/Prefs.h"
#include "engine/ui/AudioListener.h"
#include "engine/ui/Button.h"
#include "gameplay/bot/PlayerBot.h"
#include "gameplay/content/PrefabsContainer.h"
#include "packages/vehicle/VehicleController.h"
#include "support/GameplayFixture.h"
#include "support/MixMeter.h"

namespace {

constexpr int kRate = 44100;
// 44100 / 60 = 735 with no remainder, so sound and game time do not drift apart however long a
// test runs.
constexpr int kFramesPerStep = kRate / 60;

// Plays through the real mixer and notes every clip that starts.
class TeeAudio : public engine::AudioBackend {
 public:
  explicit TeeAudio(std::shared_ptr<engine::OpenAlAudio> mixer) : mixer_(std::move(mixer)) {}

  // A multiset, so repeated starts of one clip are counted. Nothing clears it during a test; a
  // check for a later event has to compare with an earlier count if the clip may have played
  // before.
  std::multiset<std::string> started;
  void Update() override { mixer_->Update(); }

 protected:
  void StartClip(const void* source, const std::string& clip, const Voice& voice) override {
    started.insert(clip);
    mixer_->Play(source, clip, voice);
  }
  void StopClip(const void* source) override { mixer_->Stop(source); }
  void StartOneShot(const std::string& clip, const Voice& voice) override {
    started.insert(clip);
    mixer_->PlayOneShot(clip, voice);
  }
  void ChangeVolume(const void* source, const Voice& voice) override {
    mixer_->SetVolume(source, voice);
  }
  void MoveClip(const void* source, const Voice& voice) override { mixer_->Move(source, voice); }

 private:
  std::shared_ptr<engine::OpenAlAudio> mixer_;
};

// The gameplay scene heard through the real mixer (OpenAL's loopback device): every simulated
// frame of 1/60 s renders its 735 samples of the mix into the capture.
class LevelMixTest : public GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    // Ammunition is stored before the scene is loaded, so the loaded game has something to shoot.
    game::keys::bulletCount.Set(500);
    game::keys::missileCount.Set(20);
    mixer = engine::OpenAlAudio::OpenLoopback(engine::AudioBackend::DefaultSoundsDir(), kRate);
    ASSERT_NE(mixer, nullptr);
    tee = std::make_shared<TeeAudio>(mixer);
    engine::AudioBackend::SetCurrent(tee);
  }

  void TearDown() override {
    // The game is detached from the wrapper before the wrapper and the mixer are let go, so the
    // scene's teardown makes no calls into them.
    engine::AudioBackend::SetCurrent(nullptr);
    tee.reset();
    mixer.reset();
    GameplayTest::TearDown();
  }

  // The level without its music, so what is measured is the play; enemies stay away unless
  // asked for.
  void LoadQuiet(bool enemies = false) {
    // Has to be stored before the load, so that the music does not start at all.
    engine::Prefs::SetInt("MusicFlag", 0);
    ASSERT_TRUE(LoadGamePlay({.mode = enemies ? 0 : 2}));
    if (!enemies)
      for (game::AIGroup* group : engine::FindObjectsOfType<game::AIGroup>())
        group->gameObject().SetActive(false);
    // Lets the sounds of the start pass before a test measures. This second still goes into the
    // capture, so the clipping checks cover it.
    Listen(1.0);
  }

  // Runs the game for `seconds` and returns their sound, also kept in `capture`.
  MixMeter Listen(double seconds) {
    MixMeter heard;
    // The number of frames is cut to a whole number: 0.25 seconds gives 15 frames and 15 * 735 =
    // 11025 samples per channel, while less than a sixtieth of a second gives nothing.
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
      // The game moves first, then the mixer is updated, then the slice is rendered, so each slice
      // carries the sounds started in its own frame.
      Frames(1);
      tee->Update();
      const auto mix = mixer->Render(kFramesPerStep);
      heard.mix.insert(heard.mix.end(), mix.begin(), mix.end());
    }
    capture.mix.insert(capture.mix.end(), heard.mix.begin(), heard.mix.end());
    return heard;
  }

  // An enemy car parked `metres` to the right of the camera.
  engine::GameObject& EnemyOnTheRight(float metres) {
    const auto* camera = engine::FindObjectOfType<engine::AudioListener>();
    // Right is taken from the camera because that is where the listener sits. The height comes
    // from the player instead, plus half a unit, as the camera hangs above the road.
    const glm::vec3 at = camera->transform().position() + camera->transform().right() * metres;
    engine::GameObject& enemy = engine::Instantiate(*registry()->prefabsContainer->enemyPrefabs[0]);
    enemy.transform().SetPosition({at.x, player()->transform().position().y + 0.5f, at.z});
    enemy.SetActive(true);
    return enemy;
  }

  // A failed assertion here ends this helper and not the calling test, which goes on with the
  // failure recorded.
  static void Press(engine::GameObject* widget) {
    auto* button = widget ? widget->GetComponent<engine::Button>() : nullptr;
    ASSERT_TRUE(button && button->Press());
  }

  std::shared_ptr<engine::OpenAlAudio> mixer;
  std::shared_ptr<TeeAudio> tee;
  MixMeter capture;
};

TEST_F(LevelMixTest, TheEngineGetsLouderWithTheThrottle) {
  LoadQuiet();
  const double idle = Listen(1.0).Rms();
  player()->GetComponent<vehicle::VehicleController>()->input.throttle = 1.0f;
  // Gives the engine time to rev up; this stretch is left out of the measurement.
  Listen(0.5);
  const double revving = Listen(1.0).Rms();
  EXPECT_GT(idle, 0.005) << "the idle engine is heard";
  // 3 dB is about 1.4 times the amplitude. The idle level is checked first, so the ratio does not
  // rest on near silence.
  EXPECT_GT(MixMeter::Db(revving / idle), 3.0);
  EXPECT_EQ(capture.Clipped(), 0);
}

TEST_F(LevelMixTest, AShotMakesATransient) {
  LoadQuiet();
  const double before = Listen(0.2).Rms();
  controller()->GetButtonDownShootBullet();
  // Listens one frame at a time, for two seconds at most, and lets go of the button as soon as the
  // shot starts. Holding it longer could fire again and break the count of one.
  for (int frame = 0; frame < 120 && !tee->started.count("gunshot"); ++frame) Listen(1.0 / 60.0);
  controller()->GetButtonUpShootBullet();
  const double shot = Listen(1.0 / 30.0).Rms();
  EXPECT_GT(MixMeter::Db(shot / before), 6.0);
  EXPECT_EQ(tee->started.count("gunshot"), 1u);
}

TEST_F(LevelMixTest, AnEnemyOnTheRightIsLouderThereAndExplodesWhenItDies) {
  LoadQuiet();
  engine::GameObject& enemy = EnemyOnTheRight(10.0f);
  const MixMeter running = Listen(1.0);
  // Channel 1 is the right and channel 0 the left.
  EXPECT_GT(MixMeter::Db(running.Rms(1) / running.Rms(0)), 2.0) << "its engine";

  // Reads empty once the car is destroyed, whereas the plain reference must not be touched after
  // the blow.
  const engine::Ref<engine::GameObject> car(&enemy);
  enemy.GetComponent<game::VehicleDamage>()->ApplyDamage(weapons::DamageRecord{10000.0f, {}});
  // A short stretch, so the loud start of the blast is not averaged away by what follows.
  const MixMeter blast = Listen(0.25);
  EXPECT_FALSE(car) << "the car is gone";
  EXPECT_EQ(tee->started.count("explosion"), 1u);
  EXPECT_GT(MixMeter::Db(blast.Rms() / running.Rms()), 6.0) << "the blast is heard";
  EXPECT_GT(MixMeter::Db(blast.Rms(1) / blast.Rms(0)), 3.0) << "on the right";
  EXPECT_EQ(capture.Clipped(), 0);
  EXPECT_NEAR(capture.DcOffset(), 0.0, 0.002);
}

TEST_F(LevelMixTest, ThePauseAndItsSettingsPanelKeepTheGameSilent) {
  LoadQuiet();
  EXPECT_GT(Listen(0.5).Rms(), 0.005);
  Press(engine::FindGameObject("btnPasue"));
  Listen(0.1);  // the mixer fades a gain change over a few milliseconds
  EXPECT_LT(Listen(0.5).Rms(), 1e-4) << "paused";
  engine::GameObject& pause = *ui().pausePanel;
  Press(pause.FindChild("btnSettings"));
  EXPECT_LT(Listen(0.5).Rms(), 1e-4) << "the settings panel open";
  engine::GameObject* settings = pause.FindChild("settingPannel");
  // Two presses bring the setting back to where it was. Switching the sound on again is the moment
  // at which it could break through the pause.
  Press(settings->FindChild("soundImage"));
  Press(settings->FindChild("soundImage"));
  EXPECT_LT(Listen(0.5).Rms(), 1e-4) << "sound switched off and on again";
  Press(settings->FindChild("btnSettingsBack"));
  EXPECT_LT(Listen(0.5).Rms(), 1e-4) << "back on the pause panel";
  Press(pause.FindChild("btnResume"));
  EXPECT_GT(Listen(0.5).Rms(), 0.005) << "resumed";
}

TEST_F(LevelMixTest, NitrousTyresLandingsAndRamsAreHeard) {
  LoadQuiet();
  auto* car = player()->GetComponent<vehicle::VehicleController>();
  car->input.boost = true;
  Listen(0.3);
  car->input.boost = false;
  EXPECT_EQ(tee->started.count("nitrous_burst"), 1u);

  car->input.throttle = 1.0f;
  // Builds up speed for the handbrake test and shows that fast straight driving alone causes no
  // skid.
  Listen(2.5);
  EXPECT_EQ(tee->started.count("skid"), 0u) << "driving straight";
  car->input.handbrake = true;
  Listen(0.5);
  EXPECT_GE(tee->started.count("skid"), 1u) << "the handbrake at speed";
  // Releases all inputs and lets the car slow down, so the drop that follows is a plain landing.
  car->input = {};
  Listen(3.0);

  player()->transform().SetPosition(player()->transform().position() + glm::vec3(0, 4, 0));
  Listen(2.0);
  EXPECT_GE(tee->started.count("thump"), 1u) << "landing from four metres";

  // The landing may already have started this clip, so the ram has to raise the count above this
  // one.
  const std::size_t knocks = tee->started.count("impact");
  // The spot beside the camera does not matter here, as the car is moved at once to 12 units ahead
  // of the player.
  engine::GameObject& enemy = EnemyOnTheRight(0.0f);
  enemy.transform().SetPosition(player()->transform().position() +
                                player()->transform().forward() * 12.0f);
  car->input.throttle = 1.0f;
  Listen(3.0);
  EXPECT_GT(tee->started.count("impact"), knocks) << "ramming the car ahead";
  EXPECT_EQ(capture.Clipped(), 0);
}

// The bot plays the first level with its music: a minute of the game as a player hears it.
TEST_F(LevelMixTest, ABotLevelIsHeardWithEngineGunfireHitsAndExplosionsPannedByPosition) {
  ASSERT_TRUE(LoadGamePlay({.mode = 0}));
  engine::GameObject::Create("bot").AddComponent<game::PlayerBot>();
  // Stops at the first explosion, or after a minute if there is none. The extra second after it
  // records the blast itself.
  for (int second = 0; second < 60 && !tee->started.count("explosion"); ++second) Listen(1.0);
  Listen(1.0);
  for (const char* clip : {"engine_loop", "gunshot", "bullet_hit", "explosion"})
    EXPECT_GE(tee->started.count(clip), 1u) << clip;
  EXPECT_GT(capture.Width(), 0.01) << "not all in the centre (a mono mix has none)";
  EXPECT_EQ(capture.Clipped(), 0);
  EXPECT_LT(capture.Peak(), 1.0);
  EXPECT_NEAR(capture.DcOffset(), 0.0, 0.002);
}

}  // namespace
