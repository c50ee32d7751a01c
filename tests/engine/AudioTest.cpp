/*
 * Checks audio playback purely through the state a source reports, with no sound examined. A
 * fixture puts an AudioSource on a GameObject, the tests move the engine forward with Seconds or
 * Frames, and then read back whether the source is playing and how far into its clip it is. The
 * listener's pause and volume are static, so they act outside any one source, and the last test
 * relies on a new Engine putting them back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/AudioClip.h"
#include "engine/ui/AudioListener.h"
#include "engine/ui/AudioSource.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class AudioTest : public EngineTest {
 protected:
  // Clips are handed out as shared pointers to const, so a test can keep its own handle and later
  // check that the source recorded that very object.
  std::shared_ptr<const AudioClip> Clip(const char* name, float length) {
    return std::make_shared<const AudioClip>(AudioClip{name, length});
  }

  // Built inactive so its settings are in place before it wakes.
  AudioSource& MakeSource(std::shared_ptr<const AudioClip> clip, bool loop = false,
                          bool playOnAwake = false) {
    auto& object = GameObject::Create("bgAudioSource");
    object.SetActive(false);
    auto& source = object.AddComponent<AudioSource>();
    source.clip = std::move(clip);
    source.loop = loop;
    source.playOnAwake = playOnAwake;
    // Switching the object on is what triggers playOnAwake, so with that flag set the source is
    // already playing when the reference is returned.
    object.SetActive(true);
    return source;
  }
};

TEST_F(AudioTest, OneShotsAreRecordedWithTheirVolumeScale) {
  auto& source = MakeSource(Clip("music", 30.0f));
  const auto coin = Clip("coinPop", 0.3f);
  const auto click = Clip("buttonClick", 0.1f);
  source.PlayOneShot(coin, 0.5f);
  source.PlayOneShot(click);
  // An assertion rather than an expectation, since the lines below index into the list and must
  // not run if it is shorter.
  ASSERT_EQ(source.oneShots().size(), 2u);
  EXPECT_EQ(source.oneShots()[0].clip->name, "coinPop");
  EXPECT_FLOAT_EQ(source.oneShots()[0].volumeScale, 0.5f);
  EXPECT_EQ(source.oneShots()[1].clip, click);
  EXPECT_FLOAT_EQ(source.oneShots()[1].volumeScale, 1.0f);
  EXPECT_FALSE(source.isPlaying()) << "a one-shot doesn't start the source's own clip";
}

TEST_F(AudioTest, ClipEndsAfterItsLength) {
  auto& source = MakeSource(Clip("levelComplete", 1.0f));
  source.Play();
  // The two steps add up to 0.9 s and then 1.1 s, so both checks stay 0.1 s clear of the
  // one-second end.
  Seconds(0.9);
  EXPECT_TRUE(source.isPlaying());
  Seconds(0.2);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, ClipLengthRunsInGameTime) {
  auto& source = MakeSource(Clip("levelComplete", 1.0f));
  // Seconds counts unscaled time here: 3.0 s at scale 0.3 is 0.9 s of clip, and 3.5 s is 1.05 s,
  // just past the end.
  Time::SetTimeScale(0.3f);
  source.Play();
  Seconds(3.0);
  EXPECT_TRUE(source.isPlaying()) << "only 0.9 s of game time passed";
  Seconds(0.5);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, LoopingClipKeepsPlaying) {
  auto& source = MakeSource(Clip("bgSound", 1.0f), true);
  source.Play();
  Seconds(3.5);
  EXPECT_TRUE(source.isPlaying());
  // After 3.5 s a one-second loop has wrapped three times and stands at 0.5. The tolerance leaves
  // room for time moving in whole frames.
  EXPECT_NEAR(source.time(), 0.5f, 0.02f);
}

TEST_F(AudioTest, PausedListenerHoldsPlaybackWhereItIs) {
  auto& source = MakeSource(Clip("levelComplete", 1.0f));
  source.Play();
  Seconds(0.5);
  // A paused listener freezes the position but still leaves isPlaying true, unlike Pause on the
  // source itself. Only 0.5 + 0.4 = 0.9 s of the clip is used up after the wait, and the last 0.2
  // s carries it over the end.
  AudioListener::pause = true;
  Seconds(5.0);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.5f, 0.02f);
  AudioListener::pause = false;
  Seconds(0.4);
  EXPECT_TRUE(source.isPlaying());
  Seconds(0.2);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, PausedSourceResumesWhereItStoppedAndPlayRestarts) {
  auto& source = MakeSource(Clip("levelComplete", 1.0f));
  source.Play();
  Seconds(0.6);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  // Longer than the whole clip, so a source that went on counting while paused could not still
  // report 0.6.
  Seconds(2.0);
  source.UnPause();
  EXPECT_NEAR(source.time(), 0.6f, 0.02f);
  source.Play();
  EXPECT_FLOAT_EQ(source.time(), 0.0f);
}

TEST_F(AudioTest, PlayOnAwakeStartsTheClipWhenSwitchedOnAndSwitchingOffStops) {
  auto& source = MakeSource(Clip("bgSound", 10.0f), true, true);
  EXPECT_TRUE(source.isPlaying());
  source.gameObject().SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  // The flag takes effect at every activation, not just the first, so the clip starts again
  // without a call to Play.
  source.gameObject().SetActive(true);
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioTest, PlayWithoutClipOrWhileDisabledIsRefusedWithALogLine) {
  auto& empty = MakeSource(nullptr);
  empty.Play();
  empty.PlayOneShot(nullptr);
  EXPECT_FALSE(empty.isPlaying());
  EXPECT_TRUE(empty.oneShots().empty());
  EXPECT_TRUE(Log::CapturedContains("has no clip to play"));

  auto& off = MakeSource(Clip("coinPop", 0.3f));
  // Only the component is disabled and the clip is valid, so the refusal can come from nothing but
  // the disabled state.
  off.SetEnabled(false);
  off.Play();
  off.PlayOneShot(off.clip);
  EXPECT_FALSE(off.isPlaying());
  EXPECT_TRUE(off.oneShots().empty());
  EXPECT_TRUE(Log::CapturedContains("can't play while disabled"));
}

TEST_F(AudioTest, ClearingTheClipWhilePlayingStopsInsteadOfCrashing) {
  auto& source = MakeSource(Clip("bgSound", 10.0f));
  source.Play();
  source.clip = nullptr;
  // The source is mid-playback when its clip goes away, and this frame is where the update has to
  // cope with the null.
  Frames(1);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, VolumeAndSpatialBlendStayInRange) {
  auto& source = MakeSource(Clip("explosion", 1.0f));
  // Each pair is an input and the value expected back: one inside 0 to 1, one above it and one
  // below it.
  const float cases[][2] = {{0.4f, 0.4f}, {1.7f, 1.0f}, {-0.5f, 0.0f}};
  for (const auto& c : cases) {
    source.SetVolume(c[0]);
    source.SetSpatialBlend(c[0]);
    EXPECT_FLOAT_EQ(source.volume(), c[1]) << c[0];
    EXPECT_FLOAT_EQ(source.spatialBlend(), c[1]) << c[0];
  }
}

TEST_F(AudioTest, ListenerSettingsStartCleanWithEveryEngine) {
  AudioListener::volume = 0.2f;
  AudioListener::pause = true;
  // The old engine must go first. Assigning directly would build the new one while the old still
  // lived, and the old one's teardown would then run last.
  engine.reset();
  engine = std::make_unique<Engine>();
  EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
  EXPECT_FALSE(AudioListener::pause);
}

}  // namespace
