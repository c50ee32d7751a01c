/*
 * Starts routines on a component, lets the engine run for a number of frames or seconds, and
 * checks how far each routine got. SetAfter gives most tests the same probe: it waits once and
 * then raises a flag, so a flag still false means the routine was waiting or had been stopped. The
 * other tests use small lambdas that count or record their steps. The routines write to locals of
 * the test through references, so those locals have to outlive the last frame in which a routine
 * can resume.
 */
#include <vector>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Runner : public Component {};

class RoutineTest : public EngineTest {
 protected:
  // Creates the object on first use, so a test that needs no runner makes none. Nothing clears the
  // pointer when the object is destroyed, so a test must not call this again after Destroy.
  Runner& runner() {
    if (!runner_) runner_ = &GameObject::Create("runner").AddComponent<Runner>();
    return *runner_;
  }
  Runner* runner_ = nullptr;
};

// The wait is taken by value and so lives in the coroutine's own frame, while the flag is a
// reference to the caller's variable.
Routine SetAfter(WaitRequest wait, bool& flag) {
  co_await std::move(wait);
  flag = true;
}

// At scale 0.3 a game-time wait of 1.0 needs 1.0 / 0.3 = 3.33 seconds: after 3.0 only 0.9 has
// passed, after 3.4 it is 1.02. At scale 0 a game-time wait does not end even after 10 seconds,
// while a real-time wait ignores the scale.
struct TimedCase {
  float timeScale;
  bool realTime;
  double waitSeconds;
  double runSeconds;
  bool expectDone;
};

class TimedWaitTest : public RoutineTest, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(TimedWaitTest, WaitsInGameOrRealTime) {
  const TimedCase& c = GetParam();
  Time::SetTimeScale(c.timeScale);
  bool done = false;
  auto wait = c.realTime ? Wait::RealSeconds(c.waitSeconds) : Wait::Seconds(c.waitSeconds);
  runner().StartCoroutine(SetAfter(std::move(wait), done));
  Seconds(c.runSeconds);
  EXPECT_EQ(done, c.expectDone);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, TimedWaitTest,
                         ::testing::Values(TimedCase{1.0f, false, 1.0, 0.98, false},
                                           TimedCase{1.0f, false, 1.0, 1.02, true},
                                           TimedCase{0.3f, false, 1.0, 3.0, false},
                                           TimedCase{0.3f, false, 1.0, 3.4, true},
                                           TimedCase{0.0f, false, 0.1, 10.0, false},
                                           TimedCase{0.0f, true, 1.0, 1.02, true},
                                           TimedCase{0.3f, true, 1.0, 0.98, false}),
                         [](const ::testing::TestParamInfo<TimedCase>& param) {
                           return "case" + std::to_string(param.index);
                         });

TEST_F(RoutineTest, RunsAtOnceUntilFirstWaitThenEachFrame) {
  int steps = 0;
  auto body = [](int& n) -> Routine {
    for (;;) {
      ++n;
      co_await Wait::Frame();
    }
  };
  runner().StartCoroutine(body(steps));
  // The first step ran inside StartCoroutine, before any frame. Three frames then add one step
  // each, which makes 4.
  EXPECT_EQ(steps, 1);
  Frames(3);
  EXPECT_EQ(steps, 4);
}

TEST_F(RoutineTest, DeactivationAndDestroyStopRoutines) {
  bool done = false;
  runner().StartCoroutine(SetAfter(Wait::Seconds(0.5), done));
  runner().gameObject().SetActive(false);
  // Switching the object back on does not revive the routine. The second that follows is twice its
  // wait, so a survivor would have set the flag.
  runner().gameObject().SetActive(true);
  Seconds(1.0);
  EXPECT_FALSE(done);

  bool second = false;
  runner().StartCoroutine(SetAfter(Wait::Seconds(0.5), second));
  Destroy(runner().gameObject());
  Seconds(1.0);
  EXPECT_FALSE(second);
}

TEST_F(RoutineTest, StoppedByHandle) {
  bool done = false;
  RoutineHandle handle = runner().StartCoroutine(SetAfter(Wait::Seconds(0.2), done));
  EXPECT_TRUE(handle.IsRunning());
  runner().StopCoroutine(handle);
  // The handle reports the stop at once, with no frame in between.
  EXPECT_FALSE(handle.IsRunning());
  Seconds(1.0);
  EXPECT_FALSE(done);
}

TEST_F(RoutineTest, RefusedOnInactiveObject) {
  runner().gameObject().SetActive(false);
  bool done = false;
  RoutineHandle handle = runner().StartCoroutine(SetAfter(Wait::Frame(), done));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(Log::CapturedContains("inactive"));
}

TEST_F(RoutineTest, ResumeOrderIsStartOrder) {
  std::vector<int> order;
  auto body = [](std::vector<int>& out, int id) -> Routine {
    co_await Wait::Seconds(0.1);
    out.push_back(id);
  };
  // All five waits fall due together, so the order seen can come only from the order of the
  // starts. The id is passed by value because the loop variable changes while the routines wait.
  for (int id = 0; id < 5; ++id) runner().StartCoroutine(body(order, id));
  Seconds(0.2);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirst) {
  std::vector<int> order;
  auto inner = [](std::vector<int>& out) -> Routine {
    out.push_back(1);
    co_await Wait::Seconds(0.1);
    out.push_back(2);
  };
  // Captures live in the lambda object and not in the coroutine frame, so outer has to stay alive
  // while its routine may still read inner.
  auto outer = [inner](std::vector<int>& out) -> Routine {
    co_await inner(out);
    out.push_back(3);
  };
  runner().StartCoroutine(outer(order));
  // Starting the outer routine also runs the inner one up to its first wait.
  EXPECT_EQ(order, (std::vector<int>{1}));
  Seconds(0.2);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(RoutineTest, UntilEndOfFrameAndFixedStep) {
  bool flag = false;
  bool condition = false;
  runner().StartCoroutine(SetAfter(Wait::Until([&] { return condition; }), flag));
  Frames(3);
  EXPECT_FALSE(flag);
  condition = true;
  Frames(1);
  EXPECT_TRUE(flag);

  bool endOfFrame = false;
  runner().StartCoroutine(SetAfter(Wait::EndOfFrame(), endOfFrame));
  Frames(1);
  EXPECT_TRUE(endOfFrame);

  bool fixed = false;
  runner().StartCoroutine(SetAfter(Wait::FixedStep(), fixed));
  // The scale drops to zero before any frame has run, so no fixed step can slip in after the
  // start.
  Time::SetTimeScale(0.0f);
  Frames(5);
  EXPECT_FALSE(fixed) << "no fixed step runs while time is frozen";
  Time::SetTimeScale(1.0f);
  Frames(2);
  EXPECT_TRUE(fixed);
}

TEST_F(RoutineTest, RoutineMaySwitchOffItsOwnObject) {
  auto body = [](GameObject& self, int& after) -> Routine {
    co_await Wait::Frame();
    self.SetActive(false);
    ++after;  // runs on to the next wait, then ends
    co_await Wait::Frame();
    ++after;
  };
  int after = 0;
  runner().StartCoroutine(body(runner().gameObject(), after));
  Frames(5);
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(runner().gameObject().activeSelf());
}

}  // namespace
