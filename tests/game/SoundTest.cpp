/*
 * These tests replace the audio output with a RecordingAudioBackend and judge the sound classes by
 * the calls they leave on it. Requests through GlobalAudioPlayer reach the AudioPlayer that
 * MakePlayer builds, which picks items by name and plays them through audio sources. The later
 * fixtures set up the gameplay music manager on its own and then a whole loaded level. Sound
 * settings go in through Prefs, and time moves only by Frames and Seconds, so lifetimes, intervals
 * and fades are stepped by hand. The recorded list grows until a test clears it, so counts run
 * from the last clear.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/AudioPlayer.h"
#include "audio/GlobalAudioPlayer.h"
#include "audio/PlaySFXOnStart.h"
#include "audio/SoundManager.h"
#include "audio/SoundManagerAdvanced.h"
#include "audio/TimeToLive.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/store/Prefs.h"
#include "engine/ui/AudioListener.h"
#include "engine/ui/Button.h"
#include "gameplay/content/PrefabsContainer.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "gameplay/level/SoundMangerGP.h"
#include "support/EngineFixture.h"
#include "support/GameplayFixture.h"
#include "support/RecordingAudioBackend.h"

using game::AudioItem;
using game::AudioPlayer;
using game::GlobalAudioPlayer;
using game::SoundMangerGP;

namespace {

// Walks the engine's objects and counts exact name matches; a result of 0 is how the tests show
// that an object has been destroyed.
int CountNamed(const std::string& name) {
  int count = 0;
  engine::Engine::Current().ForEachObject(
      [&](engine::GameObject& object) { count += object.name == name ? 1 : 0; }, true);
  return count;
}

// The first match in the engine's visiting order wins when names repeat, because later matches
// find the pointer already set. With no match the result is null, so callers check it before use.
engine::GameObject* FindNamed(const std::string& name) {
  engine::GameObject* found = nullptr;
  engine::Engine::Current().ForEachObject(
      [&](engine::GameObject& object) {
        if (object.name == name && !found) found = &object;
      },
      true);
  return found;
}

// The fixture keeps its own shared pointer to the recorder, so a test can read the calls and clear
// them while the engine is using it.
class SoundTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Installed after the base set-up, so the recorder is the backend in force when the test body
    // creates its sources.
    engine::AudioBackend::SetCurrent(backend);
  }

  // Builds a player around the given items. The object stays inactive until its audio source is
  // set not to play by itself and AudioList is filled, so activation happens with the whole list
  // in place. The engine owns the object; the returned reference lasts only as long as that object
  // does.
  AudioPlayer& MakePlayer(std::vector<AudioItem> items) {
    auto& object = engine::GameObject::Create("AudioPlayer");
    object.SetActive(false);
    object.AddComponent<engine::AudioSource>().playOnAwake = false;
    auto& player = object.AddComponent<AudioPlayer>();
    player.AudioList = std::move(items);
    object.SetActive(true);
    return player;
  }

  // The defaults give a full-volume item with no minimum interval that plays once. The interval is
  // in seconds, and the clips are looked up in the library in the order given.
  static AudioItem Item(const char* name, std::vector<const char*> clips, float volume = 1.0f,
                        float interval = 0.0f, bool loop = false) {
    AudioItem item;
    item.name = name;
    item.volume = volume;
    item.MinTimeBetweenCall = interval;
    item.loop = loop;
    for (const char* clip : clips) item.clip.push_back(engine::ClipLibrary::Find(clip));
    return item;
  }

  std::shared_ptr<RecordingAudioBackend> backend = std::make_shared<RecordingAudioBackend>();
};

// The first three requests come before there is a player, the last two after one exists but with
// an empty name. Both must leave no backend call, and an empty name must not be logged as an
// unknown one.
TEST_F(SoundTest, RequestsWithoutAPlayerOrWithAnEmptyNameAreIgnored) {
  GlobalAudioPlayer::PlaySFX("Success");
  GlobalAudioPlayer::PlaySFXAtPosition("EnemyKilled", glm::vec3(1.0f));
  GlobalAudioPlayer::PlayMusic("MenuMusic");
  MakePlayer({Item("Success", {"Success"})});
  GlobalAudioPlayer::PlaySFX("");
  GlobalAudioPlayer::PlaySFXAtPosition("", glm::vec3(0.0f), nullptr);
  EXPECT_TRUE(backend->calls.empty());
  EXPECT_FALSE(engine::Log::CapturedContains("no sfx found"));
}

// Two items share one name, and a single request plays both in list order. The first keeps its own
// volume of 0.5, because the player's effect volume is 1.
TEST_F(SoundTest, EveryItemOfTheNameIsPlayedAndAnUnknownNameIsLogged) {
  MakePlayer({Item("Success", {"Success"}, 0.5f), Item("Success", {"purchase"})});
  GlobalAudioPlayer::PlaySFX("Success");
  const auto oneShots = backend->Calls("oneShot");
  ASSERT_EQ(oneShots.size(), 2u);
  EXPECT_EQ(oneShots[0].clip, "Success");
  EXPECT_FLOAT_EQ(oneShots[0].volume, 0.5f);
  EXPECT_EQ(oneShots[1].clip, "purchase");

  // A name that matches no item leaves its trace in the log, with the name included.
  GlobalAudioPlayer::PlaySFX("Nope");
  EXPECT_TRUE(engine::Log::CapturedContains("no sfx found with name: Nope"));
}

// A positioned effect becomes a child object named after its item, placed at the requested point
// and fully spatial. Its volume is the item's times the player's, 0.5 * 0.8 = 0.4. Its TimeToLive
// takes the clip's length, which is what removes it in the end.
TEST_F(SoundTest, APositionedEffectLivesUnderItsParentUntilItsClipEnds) {
  AudioPlayer& player = MakePlayer({Item("EnemyKilled", {"EnemyKilled"}, 0.5f)});
  player.sfxVolume = 0.8f;
  auto& car = engine::GameObject::Create("EnemyCar");
  GlobalAudioPlayer::PlaySFXAtPosition("EnemyKilled", {3.0f, 0.0f, 4.0f}, &car);

  engine::GameObject* effect = car.FindChild("EnemyKilled");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->transform().position(), glm::vec3(3.0f, 0.0f, 4.0f));
  const auto* source = effect->GetComponent<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->spatialBlend(), 1.0f);
  EXPECT_FLOAT_EQ(source->minDistance, 4.0f);
  EXPECT_FLOAT_EQ(source->volume(), 0.4f);
  const float length = source->clip->length;
  EXPECT_FLOAT_EQ(effect->GetComponent<game::TimeToLive>()->LifeTime, length);

  // The extra tenth of a second carries the clock past the lifetime, so the destruction has been
  // carried out by the time the child is looked up.
  Seconds(length + 0.1);
  EXPECT_EQ(car.FindChild("EnemyKilled"), nullptr);
}

// A looping clip has no end to wait for, so its effect gets no TimeToLive; five seconds later
// there is still exactly one. With no parent given, the effect hangs under the player's own
// object.
TEST_F(SoundTest, ALoopingPositionedEffectStaysAndWithoutAParentGoesUnderThePlayer) {
  MakePlayer({Item("Siren", {"engine_loop"}, 1.0f, 0.0f, true)});
  GlobalAudioPlayer::PlaySFXAtPosition("Siren", glm::vec3(0.0f));
  engine::GameObject* effect = FindNamed("Siren");
  ASSERT_NE(effect, nullptr);
  ASSERT_NE(effect->parent(), nullptr);
  EXPECT_EQ(effect->parent()->name, "AudioPlayer");
  EXPECT_EQ(effect->GetComponent<game::TimeToLive>(), nullptr);
  Seconds(5.0);
  EXPECT_EQ(CountNamed("Siren"), 1);
}

// The interval of 0.5 s counts from the last play that was let through. After the 1.0 s wait a
// play passes, the next one 0.2 s later is dropped, and the third, 0.4 s after that, passes
// because 0.6 s have gone by. If the dropped request restarted the count, the third would be only
// 0.4 s late and would be dropped too.
TEST_F(SoundTest, PositionedPlaysCloserThanTheItemsIntervalAreDropped) {
  MakePlayer({Item("EnemyKilled", {"EnemyKilled"}, 1.0f, 0.5f)});
  GlobalAudioPlayer::PlaySFXAtPosition("EnemyKilled", glm::vec3(0.0f));
  EXPECT_EQ(backend->Calls("play", "EnemyKilled").size(), 1u) << "the first play is never late";
  // Clearing here leaves the first play out of the later counts, so the 1 and the 2 below refer to
  // the three requests that follow.
  backend->calls.clear();
  Seconds(1.0);
  GlobalAudioPlayer::PlaySFXAtPosition("EnemyKilled", glm::vec3(0.0f));
  Seconds(0.2);
  GlobalAudioPlayer::PlaySFXAtPosition("EnemyKilled", glm::vec3(0.0f));
  EXPECT_EQ(backend->Calls("play", "EnemyKilled").size(), 1u);
  Seconds(0.4);
  GlobalAudioPlayer::PlaySFXAtPosition("EnemyKilled", glm::vec3(0.0f));
  EXPECT_EQ(backend->Calls("play", "EnemyKilled").size(), 2u);
}

// The listener is at the origin. At 2 units the source is inside its minimum distance of 4 and
// plays at full volume; at 40 units the volume falls to 4 / 40 = 0.1.
TEST_F(SoundTest, FarPositionedEffectsAreHeardQuieter) {
  MakePlayer({Item("Stunt", {"Stunt"})});
  engine::GameObject::Create("listener").AddComponent<engine::AudioListener>();
  GlobalAudioPlayer::PlaySFXAtPosition("Stunt", {2.0f, 0.0f, 0.0f});
  GlobalAudioPlayer::PlaySFXAtPosition("Stunt", {40.0f, 0.0f, 0.0f});
  const auto plays = backend->Calls("play", "Stunt");
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_FLOAT_EQ(plays[0].volume, 1.0f) << "within the minimum distance";
  EXPECT_FLOAT_EQ(plays[1].volume, 0.1f);
}

// The first piece plays at the item's volume times the music volume, 0.5 * 0.6 = 0.3. With
// MusicFlag at 0 the second piece is still started, on the same source, but at volume 0, so the
// switch mutes music and does not refuse the request.
TEST_F(SoundTest, MusicLoopsOnOneReusedObjectAndHonoursTheMusicSwitch) {
  AudioPlayer& player =
      MakePlayer({Item("MenuMusic", {"music_menu"}, 0.5f), Item("Level", {"music_gameplay"})});
  player.musicVolume = 0.6f;
  GlobalAudioPlayer::PlayMusic("MenuMusic");
  engine::Prefs::SetInt("MusicFlag", 0);
  GlobalAudioPlayer::PlayMusic("Level");

  EXPECT_EQ(CountNamed("Music"), 1);
  const auto plays = backend->Calls("play");
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].clip, "music_menu");
  EXPECT_TRUE(plays[0].loop);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.3f);
  EXPECT_EQ(plays[1].source, plays[0].source) << "a new piece replaces the last";
  EXPECT_FLOAT_EQ(plays[1].volume, 0.0f) << "music switched off";
  const float length = engine::ClipLibrary::Find("music_menu")->length;
  Seconds(length * 1.5);
  EXPECT_TRUE(FindNamed("Music")->GetComponent<engine::AudioSource>()->isPlaying());
}

// The player's stored volumes act on the whole channels (ListenerSettings), so this player
// weighs its sounds by the settings asset's figures only and never applies them twice.
TEST_F(SoundTest, ThePlayerTakesTheAssetsVolumesAndSurvivesSceneLoads) {
  // Stored before the player is made, so a player that read this setting would show 0.25 below and
  // not 1.
  engine::Prefs::SetFloat("SFXVolume", 0.25f);
  AudioPlayer& player = MakePlayer({});
  EXPECT_FLOAT_EQ(player.sfxVolume, 1.0f);
  EXPECT_FLOAT_EQ(player.musicVolume, 0.7f) << "the settings asset's figure";
  // An empty scene is enough to force a change of scene. Comparing addresses afterwards shows that
  // the same player is still registered, not a fresh one with equal settings.
  engine::SceneManager::Register("Empty", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("Empty");
  Frames(2);
  EXPECT_EQ(GlobalAudioPlayer::audioPlayer->get(), &player);
}

// Uses the list that CreatePersistent builds, not a hand-made one. Collecting the names in a set
// makes repeated items harmless; a new effect name that the game asks for belongs in the loop
// below.
TEST_F(SoundTest, TheGamesEffectListHasEveryNameTheGameAsksFor) {
  AudioPlayer::CreatePersistent();
  const AudioPlayer* player = GlobalAudioPlayer::audioPlayer->get();
  ASSERT_NE(player, nullptr);
  std::set<std::string> names;
  for (const AudioItem& item : player->AudioList) names.insert(item.name);
  for (const char* asked : {"EnemyKilled", "Perfect", "Stunt", "Success", "Explosion"})
    EXPECT_TRUE(names.count(asked)) << asked;
  EXPECT_FALSE(engine::Log::CapturedContains("No sound"));
}

TEST_F(SoundTest, TimeToLiveDestroysItsObjectAfterItsLifeTime) {
  auto& object = engine::GameObject::Create("Puff");
  object.AddComponent<game::TimeToLive>().LifeTime = 1.0f;
  Seconds(0.9);
  EXPECT_EQ(CountNamed("Puff"), 1);
  Seconds(0.2);
  EXPECT_EQ(CountNamed("Puff"), 0);
}

// The component asks for its effect on its first frame, not when it is added, so its sfx name can
// still be set after AddComponent. The effect becomes a child of the object and takes its
// position.
TEST_F(SoundTest, PlaySFXOnStartPlaysUnderItsObjectWhereItIs) {
  MakePlayer({Item("Explosion", {"explosion"})});
  auto& blast = engine::GameObject::Create("Blast");
  blast.transform().SetPosition({5.0f, 1.0f, 2.0f});
  blast.AddComponent<game::PlaySFXOnStart>().sfx = "Explosion";
  EXPECT_EQ(blast.FindChild("Explosion"), nullptr) << "waits for its first frame";
  Frames(1);
  const engine::GameObject* effect = blast.FindChild("Explosion");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->transform().position(), glm::vec3(5.0f, 1.0f, 2.0f));
}

// Registers the container with its sound names before it creates the manager, and sets maxBgSound
// before the first frame. That frame starts the music, so each test begins with one recorded play
// at volume 0.6.
class SoundMangerGPTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    auto& registry = engine::GameObject::Create("GameObjectsContainer")
                         .AddComponent<game::GameObjectsContainer>();
    prefabs->bgSound = "music_gameplay";
    prefabs->bgSoundPanels = "music_result";
    prefabs->levelWinSounds = {"win_stinger", "Success", "purchase"};
    prefabs->levelFailSounds = {"fail_stinger"};
    registry.prefabsContainer = prefabs;
    sound = &engine::GameObject::Create("soundManagerGp").AddComponent<SoundMangerGP>();
    sound->maxBgSound = 0.6f;
    Frames(1);
  }

  std::shared_ptr<game::PrefabsContainer> prefabs = std::make_shared<game::PrefabsContainer>();
  SoundMangerGP* sound = nullptr;
};

// The recorded play comes from the frame that the fixture's set-up runs. The wait goes one second
// past the clip's end, where only a looping source is still playing.
TEST_F(SoundMangerGPTest, FirstFrameLoopsTheGameplayMusic) {
  const auto plays = backend->Calls("play");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].source, sound->bgAudioSource.get());
  EXPECT_EQ(plays[0].clip, "music_gameplay");
  EXPECT_TRUE(plays[0].loop);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.6f);
  Seconds(sound->bgAudioSource->clip->length + 1.0);
  EXPECT_TRUE(sound->bgAudioSource->isPlaying());
}

// Each stinger is a one-shot, while the music source switches to the panel clip. Among several
// sounds the last in the list is never picked, so "purchase" must not be heard; a list of one
// still plays its only entry.
TEST_F(SoundMangerGPTest, StingersSwapToThePanelMusicAndNeverPickTheLastOfSeveral) {
  struct Case {
    // A pointer to a member function lets one loop run both the win and the fail call.
    void (SoundMangerGP::*play)();
    std::set<std::string> heard;
  };
  const Case cases[] = {{&SoundMangerGP::PlayLevelWinSound, {"win_stinger", "Success"}},
                        {&SoundMangerGP::PlayLevelFailSound, {"fail_stinger"}}};
  for (const Case& c : cases) {
    // The set is sorted, so the trace shows the smallest name: "Success" for the win case, as
    // capitals sort before lower case.
    SCOPED_TRACE(*c.heard.begin());
    std::set<std::string> heard;
    // Reseeding with 0 to 39 makes the picks repeatable and varied enough for both allowed win
    // sounds to turn up, which the exact comparison of the sets needs.
    for (int seed = 0; seed < 40; ++seed) {
      engine::Random::InitState(static_cast<std::uint64_t>(seed));
      // Cleared on each round, so that exactly one music start belongs to each call.
      backend->calls.clear();
      (sound->*c.play)();
      const auto plays = backend->Calls("play");
      ASSERT_EQ(plays.size(), 1u);
      EXPECT_EQ(plays[0].clip, "music_result");
      EXPECT_EQ(plays[0].source, sound->bgAudioSource.get());
      for (const auto& shot : backend->Calls("oneShot")) heard.insert(shot.clip);
    }
    EXPECT_EQ(heard, c.heard);
  }
}

// Each call moves the volume by 0.1 and takes effect one frame later. From 0.6, six steps reach 0,
// six more climb back to 0.6, and the thirteenth goes down again to 0.5, which shows that the
// direction turns at both ends.
TEST_F(SoundMangerGPTest, FadeStepsDownToSilenceThenBackUpToTheMusicVolume) {
  const float expected[] = {0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.0f, 0.1f,
                            0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.5f};
  float previous = 0.6f;
  for (const float volume : expected) {
    sound->FadeInOoutSoundFunc();
    // The comparisons allow a small error, because repeated steps of 0.1 do not add up exactly in
    // floating point.
    EXPECT_NEAR(sound->bgAudioSource->volume(), previous, 1e-5f) << "a step waits a frame";
    Frames(1);
    EXPECT_NEAR(sound->bgAudioSource->volume(), volume, 1e-5f);
    previous = volume;
  }
}

TEST_F(SoundMangerGPTest, StoppingOrLeavingTheSceneStopsTheMusic) {
  sound->StopBackGroundMusic();
  EXPECT_FALSE(sound->bgAudioSource->isPlaying());
  EXPECT_FLOAT_EQ(sound->bgAudioSource->volume(), 0.0f);
  sound->PlayBackGroundMusic();
  // The address is taken while the manager exists and is only compared afterwards, never followed,
  // since the source goes away with its object.
  const void* music = sound->bgAudioSource.get();
  engine::Destroy(&sound->gameObject());
  Frames(1);
  bool stopped = false;
  for (const auto& stop : backend->Calls("stop")) stopped = stopped || stop.source == music;
  EXPECT_TRUE(stopped);
}

// With SoundFlag at 0 neither click reaches the backend. The flag silences this manager only: an
// effect requested through GlobalAudioPlayer afterwards still plays.
TEST_F(SoundTest, AdvancedClicksStaySilentWhileTheSoundSwitchIsOff) {
  game::SoundManagerAdvanced::CreatePersistent();
  auto* clicks = game::SoundManagerAdvanced::Instance();
  ASSERT_NE(clicks, nullptr);
  clicks->PlayButtonClip();
  clicks->ClaimButtonClip();
  EXPECT_EQ(backend->Calls("play").size(), 2u);

  engine::Prefs::SetInt("SoundFlag", 0);
  backend->calls.clear();
  clicks->PlayButtonClip();
  clicks->ClaimButtonClip();
  EXPECT_TRUE(backend->Calls("play").empty());
  MakePlayer({Item("Success", {"Success"})});
  GlobalAudioPlayer::PlaySFX("Success");
  EXPECT_EQ(backend->Calls("oneShot").size(), 1u) << "other sources still play";
}

// The newest manager takes over the instance, and the older one's object is gone after a frame, so
// the pointer to the first must not be used from then on. The second sits on an object with
// another name, which is why the count has to be 0.
TEST_F(SoundTest, ANewerAdvancedManagerReplacesTheOlder) {
  game::SoundManagerAdvanced::CreatePersistent();
  auto* first = game::SoundManagerAdvanced::Instance();
  auto& second = engine::GameObject::Create("second").AddComponent<game::SoundManagerAdvanced>();
  Frames(1);
  EXPECT_EQ(game::SoundManagerAdvanced::Instance(), &second);
  EXPECT_EQ(CountNamed("SoundManagerAdvanced"), 0);
  (void)first;
}

// Here the first manager keeps the instance when another is created, the reverse of
// SoundManagerAdvanced.
TEST_F(SoundTest, TheMenuSoundManagerLoopsItsMusicAndFollowsTheMusicSwitch) {
  game::SoundManager& menu = game::SoundManager::Create();
  auto& other = engine::GameObject::Create("other").AddComponent<game::SoundManager>();
  EXPECT_EQ(game::SoundManager::Instance(), &menu) << "the first one stays registered";
  (void)other;
  ASSERT_TRUE(menu.bgAudioSource->isPlaying());
  EXPECT_EQ(menu.bgAudioSource->clip->name, "music_menu");
  EXPECT_TRUE(menu.bgAudioSource->loop);

  menu.PlayOneShotClip(menu.buttonClickClip);
  EXPECT_EQ(backend->Calls("oneShot", "click").size(), 1u);

  // After the stored flag changes, ApplyMusicFlag carries it to the source. The last recorded
  // volume must be 0 and must belong to the music source.
  engine::Prefs::SetInt("MusicFlag", 0);
  menu.ApplyMusicFlag();
  const auto volumes = backend->Calls("volume");
  ASSERT_FALSE(volumes.empty());
  EXPECT_EQ(volumes.back().source, menu.bgAudioSource.get());
  EXPECT_FLOAT_EQ(volumes.back().volume, 0.0f);
}

// Puts the recorder in place before a test loads the level, so the music that starts during
// loading is recorded too.
class GameplaySoundTest : public GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    engine::AudioBackend::SetCurrent(backend);
  }

  std::shared_ptr<RecordingAudioBackend> backend = std::make_shared<RecordingAudioBackend>();
};

// The calls are not cleared between the two button presses, so a click count that stays at 1 means
// the second press made no sound.
TEST_F(GameplaySoundTest, TheLevelLoopsItsMusicAndItsButtonsClickUnlessSwitchedOff) {
  ASSERT_TRUE(LoadGamePlay());
  const auto music = backend->Calls("play", "music_gameplay");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_TRUE(music[0].loop);

  engine::FindGameObject("btnPasue")->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(backend->Calls("play", "click").size(), 1u);
  engine::Prefs::SetInt("SoundFlag", 0);
  engine::FindGameObject("btnResume")->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(backend->Calls("play", "click").size(), 1u);
}

}  // namespace
