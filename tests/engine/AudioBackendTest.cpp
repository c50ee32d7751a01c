/*
 * Checks which calls a source's play, one-shot and stop turn into at the audio back end, and at
 * what volume. The fixture makes a recording back end the current one; a test then drives sources
 * and reads the recorded calls back by kind. Master volume and pause are static on AudioListener,
 * so a test sets them once for the sources it plays. The taper test at the end needs no engine and
 * checks plain numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioBackend.h"
#include "engine/ui/AudioClip.h"
#include "engine/ui/AudioListener.h"
#include "engine/ui/AudioSource.h"
#include "support/EngineFixture.h"
#include "support/RecordingAudioBackend.h"

using namespace engine;

namespace {

class AudioBackendTest : public EngineTest {
 protected:
  // A new Engine brings its own silent back end, so the recorder goes in after the base set-up.
  void SetUp() override {
    EngineTest::SetUp();
    AudioBackend::SetCurrent(backend);
  }

  std::shared_ptr<const AudioClip> Clip(const char* name, float length) {
    return std::make_shared<const AudioClip>(AudioClip{name, length});
  }

  // The object stays inactive until the source is filled in, so activation sees the final
  // settings. With playOnAwake off, activation adds no play of its own to the counts.
  AudioSource& MakeSource(const char* clipName, float length, bool loop = false) {
    auto& object = GameObject::Create("bgAudioSource");
    object.SetActive(false);
    auto& source = object.AddComponent<AudioSource>();
    source.clip = Clip(clipName, length);
    source.loop = loop;
    source.playOnAwake = false;
    object.SetActive(true);
    return source;
  }

  std::shared_ptr<RecordingAudioBackend> backend = std::make_shared<RecordingAudioBackend>();
};

TEST_F(AudioBackendTest, HearsTheSourceVolumeTimesTheMasterVolume) {
  struct Case {
    float sourceVolume;
    float master;
    bool mute;
    float oneShotScale;
    float heardPlay;
    float heardOneShot;
  };
  // Second row: 0.5 * 0.8 = 0.4 for the clip, and the one-shot scale of 0.5 brings that to 0.2.
  const Case cases[] = {
      {1.0f, 1.0f, false, 1.0f, 1.0f, 1.0f},
      {0.5f, 0.8f, false, 0.5f, 0.4f, 0.2f},
      {0.7f, 0.0f, false, 1.0f, 0.0f, 0.0f},  // the pause button's "audio volume 0"
      {0.7f, 1.0f, true, 1.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "volume " << c.sourceVolume << " master " << c.master << " mute " << c.mute);
    // Sources from earlier rows share this recorder, and the checks below want exactly one call of
    // each kind.
    backend->calls.clear();
    AudioListener::volume = c.master;
    auto& source = MakeSource("music_gameplay", 6.0f, true);
    source.SetVolume(c.sourceVolume);
    source.mute = c.mute;
    source.Play();
    source.PlayOneShot(Clip("coin", 0.3f), c.oneShotScale);

    const auto plays = backend->Calls("play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].source, &source);
    EXPECT_EQ(plays[0].clip, "music_gameplay");
    EXPECT_TRUE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].volume, c.heardPlay);
    const auto oneShots = backend->Calls("oneShot");
    ASSERT_EQ(oneShots.size(), 1u);
    EXPECT_EQ(oneShots[0].clip, "coin");
    EXPECT_FLOAT_EQ(oneShots[0].volume, c.heardOneShot);
  }
}

TEST_F(AudioBackendTest, StopsWhatTheSourceStartedWhenTheModelStops) {
  auto& stopped = MakeSource("click", 0.05f);
  stopped.Play();
  stopped.Stop();
  auto& ended = MakeSource("explosion", 1.0f);
  ended.Play();
  // Runs past the 1.0 second clip, so it ends without a call to Stop.
  Seconds(1.1);
  auto& disabled = MakeSource("engine_loop", 2.0f, true);
  disabled.Play();
  disabled.gameObject().SetActive(false);

  for (const AudioSource* source : {&stopped, &ended, &disabled}) {
    bool stop = false;
    // One matching stop is enough; repeated stops for the same source are allowed.
    for (const auto& call : backend->Calls("stop")) stop = stop || call.source == source;
    EXPECT_TRUE(stop) << source->clip->name;
  }
  EXPECT_FALSE(ended.isPlaying());
}

TEST_F(AudioBackendTest, NothingStartsWhileTheListenerIsPaused) {
  auto& source = MakeSource("music_menu", 8.0f, true);
  AudioListener::pause = true;
  source.Play();
  source.PlayOneShot(Clip("click", 0.05f));
  EXPECT_TRUE(backend->Calls("play").empty());
  EXPECT_TRUE(backend->Calls("oneShot").empty());
  source.Stop();
  EXPECT_EQ(backend->Calls("stop").size(), 1u) << "a stop must still silence it";

  AudioListener::pause = false;
  source.Play();
  EXPECT_EQ(backend->Calls("play").size(), 1u);
}

TEST_F(AudioBackendTest, RefusedPlaysReachNoBackEnd) {
  auto& source = MakeSource("coin", 0.3f);
  source.SetEnabled(false);
  source.Play();
  source.PlayOneShot(Clip("click", 0.05f));
  // Cleared before the source is enabled again, so the second Play is refused for its missing clip
  // alone.
  source.clip = nullptr;
  source.SetEnabled(true);
  source.Play();
  EXPECT_TRUE(backend->Calls("play").empty());
  EXPECT_TRUE(backend->Calls("oneShot").empty());
}

TEST_F(AudioBackendTest, EveryNewEngineStartsWithTheSilentBackEnd) {
  // The old engine is destroyed before the next is built, so two never live at once.
  engine.reset();
  engine = std::make_unique<Engine>();
  EXPECT_NE(&AudioBackend::Current(), backend.get());
  backend->calls.clear();
  MakeSource("coin", 0.3f).Play();
  AudioBackend::Current().PlayOneShot("Stunt", {});
  EXPECT_TRUE(backend->calls.empty());
}

TEST(VolumeTaperTest, EqualSliderStepsAreEqualStepsInLoudness) {
  EXPECT_FLOAT_EQ(AudioBackend::Taper(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(AudioBackend::Taper(1.0f), 1.0f);
  // The curve spans 40 dB in a straight line: half way is -20 dB, a gain near 0.1, and three
  // quarters is -10 dB, near 0.32.
  EXPECT_NEAR(20.0f * std::log10(AudioBackend::Taper(0.5f)), -20.0f, 1.0f);
  EXPECT_NEAR(20.0f * std::log10(AudioBackend::Taper(0.75f)), -10.0f, 0.5f);
  EXPECT_FLOAT_EQ(AudioBackend::Taper(2.0f), 1.0f) << "kept in range";
  EXPECT_FLOAT_EQ(AudioBackend::Taper(std::nanf("")), 0.0f);
  // Starting from 0 also demands that the first step, 0.05, is above silence.
  float last = 0.0f;
  for (int step = 1; step <= 20; ++step) {
    const float now = AudioBackend::Taper(static_cast<float>(step) / 20.0f);
    EXPECT_GT(now, last);
    last = now;
  }
}

}  // namespace
