#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <memory>

#include "engine/GameObject.h"
#include "engine/audio/AudioBackend.h"
#include "frontend/GlobalAudioPlayer.h"
#include "frontend/SoundMangerGP.h"
#include "support/EngineFixture.h"
#include "support/RecordingAudioBackend.h"

using game::GlobalAudioPlayer;
using game::SoundMangerGP;

namespace {

class SoundTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::AudioBackend::SetCurrent(backend);
  }

  std::shared_ptr<RecordingAudioBackend> backend = std::make_shared<RecordingAudioBackend>();
};

TEST_F(SoundTest, NamedEffectsAndMusicReachTheBackEndAndAreStillRecorded) {
  GlobalAudioPlayer::PlaySFX("Success");
  GlobalAudioPlayer::PlaySFXAtPosition("EnemyKilled", glm::vec3(1.0f));
  GlobalAudioPlayer::PlaySFXAtPosition("Stunt", glm::vec3(2.0f), nullptr);
  GlobalAudioPlayer::PlaySFX("");
  GlobalAudioPlayer::PlayMusic("music_menu");
  GlobalAudioPlayer::PlayMusic("");

  const auto oneShots = backend->Calls("oneShot");
  ASSERT_EQ(oneShots.size(), 3u);
  EXPECT_EQ(oneShots[0].clip, "Success");
  EXPECT_EQ(oneShots[1].clip, "EnemyKilled");
  EXPECT_EQ(oneShots[2].clip, "Stunt");
  const auto plays = backend->Calls("play");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "music_menu");
  EXPECT_TRUE(plays[0].loop);
  EXPECT_EQ(GlobalAudioPlayer::played(),
            (std::vector<std::string>{"Success", "EnemyKilled", "Stunt", "music_menu"}));
}

class SoundMangerGPTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    sound = &engine::GameObject::Create("soundManagerGp").AddComponent<SoundMangerGP>();
    sound->maxBgSound = 0.6f;
    Frames(1);
  }

  SoundMangerGP* sound = nullptr;
};

TEST_F(SoundMangerGPTest, FirstFramePlaysTheGameplayMusicOnALoop) {
  const auto plays = backend->Calls("play");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].source, sound);
  EXPECT_EQ(plays[0].clip, "music_gameplay");
  EXPECT_TRUE(plays[0].loop);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.6f);
  EXPECT_EQ(sound->backgroundMusicPlays, 1);
}

TEST_F(SoundMangerGPTest, OutcomesSwapToTheResultMusicAndPlayTheirStinger) {
  struct Case {
    void (SoundMangerGP::*play)();
    const char* stinger;
  };
  for (const Case& c : {Case{&SoundMangerGP::PlayLevelWinSound, "win_stinger"},
                        Case{&SoundMangerGP::PlayLevelFailSound, "fail_stinger"}}) {
    SCOPED_TRACE(c.stinger);
    backend->calls.clear();
    (sound->*c.play)();
    const auto plays = backend->Calls("play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].source, sound) << "the result music replaces the gameplay music";
    EXPECT_EQ(plays[0].clip, "music_result");
    const auto oneShots = backend->Calls("oneShot");
    ASSERT_EQ(oneShots.size(), 1u);
    EXPECT_EQ(oneShots[0].clip, c.stinger);
  }
  EXPECT_EQ(sound->levelWinSounds, 1);
  EXPECT_EQ(sound->levelFailSounds, 1);
}

TEST_F(SoundMangerGPTest, LeavingTheSceneStopsItsMusic) {
  const void* music = sound;
  engine::Destroy(&sound->gameObject());
  Frames(1);
  const auto stops = backend->Calls("stop");
  ASSERT_FALSE(stops.empty());
  EXPECT_EQ(stops.back().source, music);
}

}  // namespace
