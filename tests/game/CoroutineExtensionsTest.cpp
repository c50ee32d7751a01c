/*
 * Tests callbacks that wait for a delay, for a black fade image or for ads consent, and checks
 * both that they fire and when. A test asks the runner component for a callback, advances the
 * engine by frames or seconds, then reads a counter the callback raises. Time scale, fixed-step
 * hooks and the consent predicate are set through engine and game globals, so they must be in
 * place before the engine advances.
 */
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "foundation/ConsentGate.h"
#include "foundation/CoroutineExtensions.h"
#include "support/EngineFixture.h"
#include "support/TestNames.h"

using engine::GameObject;

namespace {

class CoroutineExtensionsTest : public EngineTest {
 protected:
  // Created on first use, so a test whose scene builds its own runner never gets a second one from
  // here.
  game::CoroutineExtensions& runner() {
    if (!runner_) runner_ = &GameObject::Create("runner").AddComponent<game::CoroutineExtensions>();
    return *runner_;
  }
  // The returned callback holds the fixture pointer and raises the shared counter, so a count of 1
  // proves it ran and did not repeat.
  std::function<void()> Count() {
    return [this] { ++calls; };
  }

  int calls = 0;
  game::CoroutineExtensions* runner_ = nullptr;
};

// The delay is fixed at 1 s; runSeconds is how long the engine runs in unscaled time, so game-time
// cases multiply it by timeScale.
struct DelayCase {
  bool realTime;
  float timeScale;
  double runSeconds;
  int expectedCalls;
};

class DelayTest : public CoroutineExtensionsTest,
                  public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayTest, CallsBackOnceAfterItsKindOfTime) {
  const DelayCase& c = GetParam();
  engine::Time::SetTimeScale(c.timeScale);
  if (c.realTime)
    runner().ReturnEventAfterTime_RealTime(1.0f, Count());
  else
    runner().ReturnEventAfterTime(1.0f, Count());
  Seconds(c.runSeconds);
  EXPECT_EQ(calls, c.expectedCalls);
}

// At scale 0.5, 1.5 s gives 0.75 s of game time and no call, while 2.05 s gives 1.025 s and one
// call. At scale 0 game time stands still, yet the real-time delay still fires between 0.95 and
// 1.05 s.
INSTANTIATE_TEST_SUITE_P(
    Clocks, DelayTest,
    ::testing::Values(DelayCase{false, 1.0f, 0.95, 0}, DelayCase{false, 1.0f, 5.0, 1},
                      DelayCase{false, 0.5f, 1.5, 0}, DelayCase{false, 0.5f, 2.05, 1},
                      DelayCase{false, 0.0f, 10.0, 0}, DelayCase{true, 0.0f, 0.95, 0},
                      DelayCase{true, 0.0f, 1.05, 1}, DelayCase{true, 0.5f, 5.0, 1}),
    [](const auto& test) {
      return TestName(test.param.realTime ? "Real" : "Game", "Scale", test.param.timeScale, "After",
                      test.param.runSeconds);
    });

// The longer delay is requested first, so the order 1, 2 shows that expiry decides, not the order
// of requests.
TEST_F(CoroutineExtensionsTest, DelaysRunIndependently) {
  std::vector<int> order;
  runner().ReturnEventAfterTime(0.5f, [&] { order.push_back(2); });
  runner().ReturnEventAfterTime(0.2f, [&] { order.push_back(1); });
  runner().ReturnEventAfterTime(0.0f, nullptr);  // no callback: nothing to call
  Seconds(1.0);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(CoroutineExtensionsTest, PersistentRunnerOutlivesTheSceneThatAsked) {
  engine::SceneManager::Register("MainMenu", [](engine::Scene&) {
    GameObject::Create("runner").AddComponent<game::CoroutineExtensions>().dontDestroyOnLoad = true;
  });
  engine::SceneManager::Register("GamePlay", [](engine::Scene&) { GameObject::Create("level"); });
  engine::SceneManager::LoadScene("MainMenu");
  // Gives the menu scene a frame before its runner is fetched through Instance(). The request is
  // then pending while GamePlay replaces that scene.
  Frames(1);
  game::CoroutineExtensions::Instance()->ReturnEventAfterTime(1.0f, Count());
  engine::SceneManager::LoadScene("GamePlay");
  Seconds(1.5);
  EXPECT_EQ(calls, 1);
}

TEST_F(CoroutineExtensionsTest, CallbacksAreLostWithTheRunner) {
  runner().ReturnEventAfterTime(1.0f, Count());
  engine::Destroy(runner().gameObject());
  Seconds(2.0);
  EXPECT_EQ(calls, 0);
}

TEST_F(CoroutineExtensionsTest, BlackScreenAlreadyBlackCallsBackAtOnce) {
  auto& fade = GameObject::Create("fade").AddComponent<engine::Image>();
  fade.color.a = 1.0f;
  runner().ReturnEventWhenScreenIsBlack(fade, Count());
  // Checked before any frame runs, so the callback must come from inside the call itself; the
  // later check rules out a second one.
  EXPECT_EQ(calls, 1);
  Seconds(1.0);
  EXPECT_EQ(calls, 1);
}

TEST_F(CoroutineExtensionsTest, BlackScreenIsTestedAfterEveryPhysicsStep) {
  auto& fade = GameObject::Create("fade").AddComponent<engine::Image>();
  fade.color.a = 0.0f;
  // A 0.1 s tick holds five steps of 0.02 s, taking alpha through 0.3, 0.6, 0.9, 1.2 and 1.5.
  // Seeing 1.2 in the callback proves the test ran between steps; a test once per frame would see
  // 1.5.
  engine->AddFixedStepHook([&](float) { fade.color.a += 0.3f; });
  float alphaSeen = 0.0f;
  runner().ReturnEventWhenScreenIsBlack(fade, [&] {
    ++calls;
    alphaSeen = fade.color.a;
  });
  EXPECT_EQ(calls, 0);
  // Five physics steps in one frame: the fourth is the first at 0.95 or more.
  engine->Tick(0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(alphaSeen, 1.2f);
  engine->Tick(0.1f);
  EXPECT_EQ(calls, 1);
}

TEST_F(CoroutineExtensionsTest, BlackScreenWaitsForeverBelowThreshold) {
  auto& fade = GameObject::Create("fade").AddComponent<engine::Image>();
  // Just under the 0.95 threshold, so rounding up or a looser comparison would show as a call.
  fade.color.a = 0.94f;
  runner().ReturnEventWhenScreenIsBlack(fade, Count());
  Seconds(3.0);
  EXPECT_EQ(calls, 0);
}

TEST_F(CoroutineExtensionsTest, BlackScreenWithItsImageDestroyedIsDroppedWithALogLine) {
  auto& fade = GameObject::Create("fade").AddComponent<engine::Image>();
  fade.color.a = 0.0f;
  runner().ReturnEventWhenScreenIsBlack(fade, Count());
  // The wait is already pending when its image goes away, so it must notice the loss and end
  // without calling back.
  engine::Destroy(fade.gameObject());
  Seconds(0.5);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(engine::Log::CapturedContains("screen fade image"));
}

TEST_F(CoroutineExtensionsTest, ConsentGrantedAlreadyCallsBackAtOnce) {
  game::ConsentGate::SetCanRequestAds([] { return true; });
  runner().WaitUntilConsentIsTaken(Count());
  EXPECT_EQ(calls, 1);
}

TEST_F(CoroutineExtensionsTest, ConsentIsTestedAtTheEndOfEveryFrame) {
  bool canRequestAds = false;
  int tests = 0;
  game::ConsentGate::SetCanRequestAds([&] {
    ++tests;
    return canRequestAds;
  });
  // Consent given in a frame's late update must be seen at that same frame's end.
  struct Granter : engine::Component {
    bool* flag = nullptr;
    void LateUpdate() override { *flag = true; }
  };
  runner().WaitUntilConsentIsTaken(Count());
  Frames(3);
  // One test is made by the call itself and one at the end of each of the three frames, hence 4.
  EXPECT_EQ(tests, 4);
  EXPECT_EQ(calls, 0);

  // The flag flips in LateUpdate, so a single frame is enough only if consent is tested after that
  // stage.
  GameObject::Create("consent").AddComponent<Granter>().flag = &canRequestAds;
  Frames(1);
  EXPECT_EQ(calls, 1);
  Frames(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(CoroutineExtensionsTest, NoConsentControllerMeansNoConsent) {
  // No predicate is installed in this test, and the gate then answers no, leaving the wait
  // pending.
  runner().WaitUntilConsentIsTaken(Count());
  Seconds(2.0);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(game::ConsentGate::CanRequestAds());
}

}  // namespace
