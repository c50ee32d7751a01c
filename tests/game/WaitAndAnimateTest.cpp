#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "foundation/WaitAndAnimate.h"
#include "support/EngineFixture.h"

using engine::GameObject;

namespace {

class WaitAndAnimateTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    animator = &GameObject::Create("button").AddComponent<engine::Animator>();
  }

  game::WaitAndAnimate& MakeAnimate(float waitTime, float repeateTime) {
    auto& animate = GameObject::Create("timer").AddComponent<game::WaitAndAnimate>();
    animate._animator = animator;
    animate.waitTime = waitTime;
    animate.repeateTime = repeateTime;
    return animate;
  }

  long Triggers() const {
    const auto& fired = animator->firedTriggers();
    return std::count(fired.begin(), fired.end(), "Animate");
  }

  engine::Animator* animator = nullptr;
};

TEST_F(WaitAndAnimateTest, FirstTriggerAfterWaitTimeThenEveryRepeateTime) {
  // Due at 1.0, 1.5 and 2.0 s after the start, so the total goes 0, 1, 3.
  MakeAnimate(1.0f, 0.5f);
  const float dt = 0.1f;
  Frames(1, dt);  // first frame: the schedule starts now
  Seconds(0.85, dt);
  EXPECT_EQ(Triggers(), 0);
  Seconds(0.1, dt);
  EXPECT_EQ(Triggers(), 1);
  Seconds(1.0, dt);
  EXPECT_EQ(Triggers(), 3);
}

TEST_F(WaitAndAnimateTest, ScheduleKeepsToItsTimesWhateverTheFrameLength) {
  MakeAnimate(0.1f, 0.12f);
  const float dt = 0.05f;
  Frames(1, dt);
  // Due at 0.10, 0.22, ..., 0.94 after the start; a delay restarted on each trigger frame
  // would slip to one fewer.
  Seconds(1.0, dt);
  // With 0.05 s frames a restarted 0.12 s delay would stretch to 0.15 s: 0.10, 0.25, ..., 1.00
  // makes seven.
  EXPECT_EQ(Triggers(), 8);
}

TEST_F(WaitAndAnimateTest, RunsInGameTime) {
  MakeAnimate(0.5f, 0.5f);
  Frames(1);
  engine::Time::SetTimeScale(0.0f);
  Seconds(5.0);
  EXPECT_EQ(Triggers(), 0);
  engine::Time::SetTimeScale(1.0f);
  // The 5 s at scale zero added nothing to the schedule, so the first trigger still needs its 0.5
  // s of game time.
  Seconds(0.55);
  EXPECT_EQ(Triggers(), 1);
}

TEST_F(WaitAndAnimateTest, SkipsTriggersWhileTheAnimatorsObjectIsHidden) {
  GameObject& panel = GameObject::Create("panel");
  animator->gameObject().SetParent(&panel);
  MakeAnimate(0.5f, 0.5f);
  Frames(1);
  panel.SetActive(false);  // hidden through its parent: not active in hierarchy
  Seconds(1.05);
  // The triggers due at 0.5 and 1.0 s are dropped, not saved up: after showing, just the one due
  // at 1.5 s arrives.
  EXPECT_EQ(Triggers(), 0);
  panel.SetActive(true);
  Seconds(0.5);
  EXPECT_EQ(Triggers(), 1);
}

// Only the animator's object gates the triggers: the timer's own object may be hidden.
TEST_F(WaitAndAnimateTest, KeepsFiringWhileItsOwnObjectIsHidden) {
  game::WaitAndAnimate& animate = MakeAnimate(0.5f, 0.5f);
  GameObject& timer = animate.gameObject();
  Frames(1);
  Seconds(0.55);
  ASSERT_EQ(Triggers(), 1);
  timer.SetActive(false);
  Seconds(0.7);
  EXPECT_EQ(Triggers(), 2) << "due at 1.0 while the timer was hidden";
  timer.SetActive(true);
  // Still on the schedule of the first frame: due at 1.5 and 2.0, not 0.5 after showing.
  Seconds(0.2);
  EXPECT_EQ(Triggers(), 2);
  Seconds(0.7);
  EXPECT_EQ(Triggers(), 4);
}

TEST_F(WaitAndAnimateTest, DestroyedTimerStopsTriggering) {
  game::WaitAndAnimate& animate = MakeAnimate(0.5f, 0.5f);
  Frames(1);
  Seconds(0.55);
  ASSERT_EQ(Triggers(), 1);
  engine::Destroy(animate);
  Seconds(2.0);
  EXPECT_EQ(Triggers(), 1);
}

TEST_F(WaitAndAnimateTest, MissingAnimatorIsLoggedAndNeverTriggered) {
  game::WaitAndAnimate& animate = MakeAnimate(0.1f, 0.1f);
  animate._animator = engine::Ref<engine::Animator>();
  Seconds(1.0);
  EXPECT_EQ(Triggers(), 0);
  EXPECT_TRUE(engine::Log::CapturedContains("no animator"));
}

}  // namespace
