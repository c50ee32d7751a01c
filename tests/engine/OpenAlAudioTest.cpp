/*
 * Renders the OpenAL mixer into memory and measures balance, loudness, pitch and clipping in the
 * samples. Tests place sources with Source, start them, then call Listen, which runs a frame,
 * updates the mixer and returns the render as a MixMeter. Many checks compare two measurements as
 * a ratio, so the clip's own loudness drops out. The fixture makes the mixer current before it
 * creates the listener and sources.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/OpenAlAudio.h"
#include "engine/ui/AudioListener.h"
#include "engine/ui/AudioSource.h"
#include "support/EngineFixture.h"
#include "support/MixMeter.h"
#include "support/TestNames.h"

using namespace engine;

namespace {

constexpr int kRate = 44100;

// The real mixer on OpenAL's loopback device: what the speakers would get, rendered into
// memory. The listener stands at the origin looking along +z, so +x is on its right.
class OpenAlAudioTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    mixer = OpenAlAudio::OpenLoopback(AudioBackend::DefaultSoundsDir(), kRate);
    ASSERT_NE(mixer, nullptr);
    AudioBackend::SetCurrent(mixer);
    GameObject::Create("ears").AddComponent<AudioListener>();
  }

  void TearDown() override {
    // Undoes SetUp in reverse: the backend is cleared and the mixer released while the engine
    // still stands.
    AudioBackend::SetCurrent(nullptr);
    mixer.reset();
    EngineTest::TearDown();
  }

  // Builds a source and leaves starting it to the caller. The object stays inactive until
  // position, clip and distances are set, so the source first becomes active fully configured.
  static AudioSource& Source(const std::string& clip, glm::vec3 at, bool loop = true) {
    auto& object = GameObject::Create(clip);
    object.SetActive(false);
    object.transform().SetPosition(at);
    auto& source = object.AddComponent<AudioSource>();
    source.clip = ClipLibrary::Find(clip);
    source.loop = loop;
    source.playOnAwake = false;
    // Fall-off is measured from 4 units, which is why several tests put their source exactly
    // there.
    source.minDistance = 4.0f;
    source.SetSpatialBlend(1.0f);
    object.SetActive(true);
    return source;
  }

  // One engine frame, then the sound from there on, once the mixer's gain ramps have settled.
  MixMeter Listen(double seconds) {
    Frames(1);
    mixer->Update();
    // Renders 882 frames, 20 ms, and throws them away.
    mixer->Render(kRate / 50);
    return {mixer->Render(static_cast<int>(seconds * kRate))};
  }

  std::shared_ptr<OpenAlAudio> mixer;
};

// The sign of the last field picks the comparison: above zero is a floor, below zero a ceiling,
// and zero means centred within 1 dB.
struct PanCase {
  const char* name;
  glm::vec3 at;
  double rightOverLeftDb;  // at least (or, for negative figures, at most)
};

class OpenAlPanTest : public OpenAlAudioTest, public testing::WithParamInterface<PanCase> {};

TEST_P(OpenAlPanTest, ASourceIsLouderOnItsSide) {
  Source("engine_loop", GetParam().at).Play();
  const MixMeter heard = Listen(0.5);
  // Channel 1 is the right ear. A balance of 6 dB means about twice the amplitude of the left.
  const double balance = MixMeter::Db(heard.Rms(1) / heard.Rms(0));
  const double wanted = GetParam().rightOverLeftDb;
  if (wanted > 0.0) {
    EXPECT_GT(balance, wanted);
  } else if (wanted < 0.0) {
    EXPECT_LT(balance, wanted);
  } else {
    EXPECT_NEAR(balance, 0.0, 1.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Sides, OpenAlPanTest,
                         testing::Values(PanCase{"Right", {6.0f, 0.0f, 0.0f}, 6.0},
                                         PanCase{"Left", {-6.0f, 0.0f, 0.0f}, -6.0},
                                         PanCase{"Ahead", {0.0f, 0.0f, 6.0f}, 0.0},
                                         PanCase{"Behind", {0.0f, 0.0f, -6.0f}, 0.0}),
                         [](const testing::TestParamInfo<PanCase>& pan) {
                           return TestName(pan.param.name);
                         });

TEST_F(OpenAlAudioTest, TheListenerTurningMovesTheSoundToTheOtherSide) {
  Source("engine_loop", {6.0f, 0.0f, 0.0f}).Play();
  // After a half turn the listener's right points along -x, so the source at +6 is heard on the
  // left.
  FindObjectOfType<AudioListener>()->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
  const MixMeter heard = Listen(0.5);
  EXPECT_LT(MixMeter::Db(heard.Rms(1) / heard.Rms(0)), -6.0);
}

TEST_F(OpenAlAudioTest, FarSourcesFadeAsOneOverDistance) {
  AudioSource& near = Source("engine_loop", {0.0f, 0.0f, 4.0f});
  near.Play();
  const double atFour = Listen(0.5).Rms();
  // Stopped so that the second measurement holds only the far source. Ten times the distance is a
  // tenth of the amplitude, or -20 dB.
  near.Stop();
  Source("engine_loop", {0.0f, 0.0f, 40.0f}).Play();
  const double atForty = Listen(0.5).Rms();
  EXPECT_NEAR(MixMeter::Db(atForty / atFour), -20.0, 1.5);
}

TEST_F(OpenAlAudioTest, PitchResamplesTheClip) {
  AudioSource& engineLoop = Source("engine_loop", {0.0f, 0.0f, 4.0f});
  engineLoop.Play();
  Listen(0.1);
  const double normal = Listen(1.0).Crossings(0, kRate);
  engineLoop.pitch = 2.0f;
  // Discarded, so the next count of zero crossings holds only the new pitch.
  Listen(0.1);
  const double doubled = Listen(1.0).Crossings(0, kRate);
  EXPECT_NEAR(doubled / normal, 2.0, 0.25);
}

TEST_F(OpenAlAudioTest, TheMasterVolumeFollowsTheTaper) {
  Source("engine_loop", {0.0f, 0.0f, 4.0f}).Play();
  const double full = Listen(0.5).Rms();
  AudioListener::volume = 0.5f;
  const double half = Listen(0.5).Rms();
  AudioListener::volume = 0.0f;
  const double none = Listen(0.5).Rms();
  // Half volume gives a tenth of the amplitude, -20 dB, where a linear control would give about -6
  // dB.
  EXPECT_NEAR(MixMeter::Db(half / full), -20.0, 1.5);
  EXPECT_LT(none, 1e-4);
}

TEST_F(OpenAlAudioTest, APausedListenerHoldsEveryVoiceUntilItResumes) {
  Source("engine_loop", {0.0f, 0.0f, 4.0f}).Play();
  EXPECT_GT(Listen(0.2).Rms(), 0.01);
  AudioListener::pause = true;
  // Exactly zero, not merely quiet; the sound later returns without another Play.
  EXPECT_EQ(Listen(0.2).Rms(), 0.0);
  AudioListener::pause = false;
  EXPECT_GT(Listen(0.2).Rms(), 0.01);
}

TEST_F(OpenAlAudioTest, AStoppedSourceFallsSilent) {
  AudioSource& source = Source("engine_loop", {0.0f, 0.0f, 4.0f});
  source.Play();
  Listen(0.1);
  source.Stop();
  // Takes in what the stop leaves sounding, so the next stretch can be held to exact zero.
  Listen(0.05);
  EXPECT_EQ(Listen(0.2).Rms(), 0.0);
}

// Thirty explosions and four more loud effects at the listener's ear at once: the sum stays
// under full scale and centred on zero.
TEST_F(OpenAlAudioTest, APileOfLoudVoicesNeverClips) {
  AudioSource& blasts = Source("explosion", {0.0f, 0.0f, 1.0f}, false);
  for (int i = 0; i < 30; ++i) blasts.PlayOneShot(blasts.clip);
  for (const char* other : {"EnemyKilled", "nitrous", "Stunt", "Perfect"})
    blasts.PlayOneShot(ClipLibrary::Find(other));
  const MixMeter heard = Listen(1.5);
  // A floor on the peak, so that silence cannot pass the clipping checks.
  EXPECT_GT(heard.Peak(), 0.3);
  EXPECT_EQ(heard.Clipped(), 0);
  EXPECT_LT(heard.Peak(), 1.0);
  EXPECT_NEAR(heard.DcOffset(), 0.0, 0.002);
}

}  // namespace
