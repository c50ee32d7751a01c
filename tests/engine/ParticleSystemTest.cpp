/*
 * Checks when a particle system plays, stops and wraps its time as game time advances. MakeSystem
 * sets up a system on an object that is switched off and then switches it on, which is when
 * playOnAwake takes effect. Tests then step the engine with Seconds and read isPlaying and time.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/ui/ParticleSystem.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ParticleSystemTest : public EngineTest {
 protected:
  // Built inactive so its settings are in place before it wakes.
  ParticleSystem& MakeSystem(float duration, bool loop, bool playOnAwake = true) {
    auto& object = GameObject::Create("particleMoneyOnKill");
    object.SetActive(false);
    auto& system = object.AddComponent<ParticleSystem>();
    system.duration = duration;
    system.loop = loop;
    system.playOnAwake = playOnAwake;
    object.SetActive(true);
    return system;
  }
};

TEST_F(ParticleSystemTest, OneShotSystemStopsAfterItsDuration) {
  auto& system = MakeSystem(1.0f, false);
  ASSERT_TRUE(system.isPlaying());
  Seconds(0.9);
  EXPECT_TRUE(system.isPlaying());
  // The steps add up to 1.1 s, just past the duration of 1 s.
  Seconds(0.2);
  EXPECT_FALSE(system.isPlaying());
}

TEST_F(ParticleSystemTest, LoopingSystemKeepsPlayingAndWrapsItsTime) {
  auto& system = MakeSystem(1.0f, true);
  Seconds(2.5);
  EXPECT_TRUE(system.isPlaying());
  // Two whole cycles of 1 s are taken off the 2.5 s, leaving 0.5; the slack covers the frame
  // steps.
  EXPECT_NEAR(system.time(), 0.5f, 0.02f);
}

TEST_F(ParticleSystemTest, DurationRunsInGameTime) {
  auto& system = MakeSystem(1.0f, false);
  Time::SetTimeScale(0.5f);
  Seconds(1.5);
  EXPECT_TRUE(system.isPlaying()) << "only 0.75 s of game time passed";
  // Adds 0.6 * 0.5 = 0.3 s of game time, 1.05 s in all.
  Seconds(0.6);
  EXPECT_FALSE(system.isPlaying());
}

TEST_F(ParticleSystemTest, PlayOnAwakeIsHonouredEachTimeTheObjectIsSwitchedOn) {
  auto& system = MakeSystem(1.0f, false);
  Seconds(1.2);
  ASSERT_FALSE(system.isPlaying());
  system.gameObject().SetActive(false);
  system.gameObject().SetActive(true);
  EXPECT_TRUE(system.isPlaying());

  auto& idle = MakeSystem(1.0f, false, false);
  EXPECT_FALSE(idle.isPlaying());
}

TEST_F(ParticleSystemTest, SwitchingOffStopsAndPlayWhileOffIsIgnored) {
  auto& system = MakeSystem(5.0f, true, false);
  system.Play();
  ASSERT_TRUE(system.isPlaying());
  // Even a looping system, which would not end by itself, has to stop here.
  system.SetEnabled(false);
  EXPECT_FALSE(system.isPlaying());
  system.Play();
  EXPECT_FALSE(system.isPlaying());
}

TEST_F(ParticleSystemTest, PlayWhilePlayingCarriesOnAndStopRewinds) {
  auto& system = MakeSystem(1.0f, false);
  Seconds(0.5);
  system.Play();
  // Brings the first cycle to 1.1 s. Had the second Play restarted it, only 0.6 s would have
  // passed and it would still be playing.
  Seconds(0.6);
  EXPECT_FALSE(system.isPlaying()) << "a second Play must not restart the cycle";
  system.Play();
  EXPECT_TRUE(system.isPlaying());
  EXPECT_FLOAT_EQ(system.time(), 0.0f);
}

}  // namespace
