/*
 * Tests a timer component that switches its own object off after a delay, in game time or real
 * time, and raises events when it starts and ends. MakeTimer prepares it on a hidden object and
 * logs its events in order; switching the object on starts the delay. The later tests connect the
 * end of the delay to a check that shows either the reward panel or the HUD, depending on a stored
 * tutorial flag. A small registry component supplies those two panels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/store/Prefs.h"
#include "foundation/TutorialPanels.h"
#include "foundation/WaitAndDisable.h"
#include "support/EngineFixture.h"
#include "support/TestNames.h"

using engine::GameObject;

namespace {

class WaitAndDisableTest : public EngineTest {
 protected:
  // The object is off while the timer is set up, so the delay cannot begin before waitTime, the
  // clock and both listeners are in place.
  game::WaitAndDisable& MakeTimer(float waitTime, bool isRealtime) {
    GameObject& object = GameObject::Create("timer");
    object.SetActive(false);
    auto& timer = object.AddComponent<game::WaitAndDisable>();
    timer.waitTime = waitTime;
    timer.isRealtime = isRealtime;
    timer.onEnable.AddListener([this] { events.push_back("enable"); });
    // Records whether the object was still on when the event came, which tells an event raised
    // before the switch-off from one raised after it.
    timer.onDisable.AddListener([this, target = &object] {
      events.push_back(target->activeSelf() ? "disable while on" : "disable while off");
    });
    return timer;
  }

  std::vector<std::string> events;
};

// How long the test runs at the given time scale, and whether the object should still be on at the
// end.
struct DelayCase {
  bool isRealtime;
  float timeScale;
  double runSeconds;
  bool expectOn;
};

class WaitAndDisableDelayTest : public WaitAndDisableTest,
                                public ::testing::WithParamInterface<DelayCase> {};

TEST_P(WaitAndDisableDelayTest, SwitchesOffAfterWaitTimeOfItsClock) {
  const DelayCase& c = GetParam();
  engine::Time::SetTimeScale(c.timeScale);
  game::WaitAndDisable& timer = MakeTimer(1.0f, c.isRealtime);
  timer.gameObject().SetActive(true);
  Seconds(c.runSeconds);
  EXPECT_EQ(timer.gameObject().activeSelf(), c.expectOn);
}

// The wait is 1 second of the chosen clock. At a scale of 0.25 game time needs 1 / 0.25 = 4
// seconds, so the object is on at 3.9 and off at 4.1. At scale 0 the game clock never gets there,
// while the real one is done by 1.05.
INSTANTIATE_TEST_SUITE_P(
    Clocks, WaitAndDisableDelayTest,
    ::testing::Values(DelayCase{false, 1.0f, 0.95, true}, DelayCase{false, 1.0f, 1.05, false},
                      DelayCase{false, 0.0f, 5.0, true}, DelayCase{false, 0.25f, 3.9, true},
                      DelayCase{false, 0.25f, 4.1, false}, DelayCase{true, 0.0f, 0.95, true},
                      DelayCase{true, 0.0f, 1.05, false}),
    [](const auto& test) {
      return TestName(test.param.isRealtime ? "Real" : "Game", "Scale", test.param.timeScale,
                      "After", test.param.runSeconds);
    });

TEST_F(WaitAndDisableTest, RaisesEnableAtOnceAndDisableJustBeforeSwitchingOff) {
  game::WaitAndDisable& timer = MakeTimer(0.5f, false);
  timer.gameObject().SetActive(true);
  // No frame has run yet, so the event must be raised within SetActive itself.
  EXPECT_EQ(events, (std::vector<std::string>{"enable"}));
  // Twice the wait, to show that the end is raised once and not repeated.
  Seconds(1.0);
  EXPECT_EQ(events, (std::vector<std::string>{"enable", "disable while on"}));
  EXPECT_FALSE(timer.gameObject().activeSelf());
}

TEST_F(WaitAndDisableTest, SwitchingOnAgainRestartsTheFullDelay) {
  game::WaitAndDisable& timer = MakeTimer(1.0f, false);
  GameObject& object = timer.gameObject();
  object.SetActive(true);
  Seconds(0.6);
  object.SetActive(false);
  object.SetActive(true);
  Seconds(0.9);  // 1.5 s after the first switch-on
  // The first delay would have ended at 1.0 second; the second has had 0.9 of its 1.0.
  EXPECT_TRUE(object.activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(object.activeSelf());
  // There is a single disable entry: switching the object off by hand at 0.6 seconds raises none.
  EXPECT_EQ(events, (std::vector<std::string>{"enable", "enable", "disable while on"}));
}

TEST_F(WaitAndDisableTest, ReenablingTheComponentCancelsTheEarlierDelay) {
  game::WaitAndDisable& timer = MakeTimer(1.0f, false);
  timer.gameObject().SetActive(true);
  Seconds(0.6);
  // Switching only the component leaves its routine running; the re-enable must stop it.
  timer.SetEnabled(false);
  timer.SetEnabled(true);
  Seconds(0.9);
  // It is now 1.5 seconds since the first start, so a routine left over from then would already
  // have switched the object off.
  EXPECT_TRUE(timer.gameObject().activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(timer.gameObject().activeSelf());
  EXPECT_EQ(std::count(events.begin(), events.end(), "disable while on"), 1);
}

// Stands in for the game's registry: being a component that implements TutorialPanels, it can be
// found in the scene by the check. Emptying a Ref makes that panel count as missing.
class FakeRegistry : public engine::Component, public game::TutorialPanels {
 public:
  engine::Ref<GameObject> reward;
  engine::Ref<GameObject> hud;
  GameObject* GetRewardPannel() const override { return reward.get(); }
  GameObject* GetGamePlayHud() const override { return hud.get(); }
};

class TutorialCheckTest : public WaitAndDisableTest {
 protected:
  void SetUp() override {
    WaitAndDisableTest::SetUp();
    registry = &GameObject::Create("registry").AddComponent<FakeRegistry>();
    reward = &GameObject::Create("rewardPannel");
    // Reward hidden and HUD shown is the state before the check, so a swap of the two is visible.
    reward->SetActive(false);
    hud = &GameObject::Create("gamePlayHud");
    registry->reward = reward;
    registry->hud = hud;
    timer = &MakeTimer(1.0f, false);
    // Runs the check as part of the timer's end. This listener is added after the logging one from
    // MakeTimer.
    timer->onDisable.AddListener([this] { timer->CheckForTutorialLevel(); });
  }

  FakeRegistry* registry = nullptr;
  GameObject* reward = nullptr;
  GameObject* hud = nullptr;
  game::WaitAndDisable* timer = nullptr;
};

// When `stored` is false the flag is not written at all and `value` is not used.
struct TutorialCase {
  bool stored;
  int value;
  bool expectGift;
};

class TutorialFlagTest : public TutorialCheckTest,
                         public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(TutorialFlagTest, GiftPanelReplacesTheHudOnlyWhileTutorialIsNotDone) {
  const TutorialCase& c = GetParam();
  if (c.stored) engine::Prefs::SetInt("IsTutorialCompleted", c.value);
  timer->gameObject().SetActive(true);
  Seconds(1.1);
  EXPECT_EQ(reward->activeSelf(), c.expectGift);
  EXPECT_EQ(hud->activeSelf(), !c.expectGift);
}

// A flag that was never stored counts as 0, meaning not done, and any non-zero value such as 7
// counts as done.
INSTANTIATE_TEST_SUITE_P(
    StoredFlag, TutorialFlagTest,
    ::testing::Values(TutorialCase{false, 0, true}, TutorialCase{true, 0, true},
                      TutorialCase{true, 1, false}, TutorialCase{true, 7, false}),
    [](const auto& test) {
      return test.param.stored ? TestName("Stored", test.param.value) : std::string("Unset");
    });

TEST_F(TutorialCheckTest, MissingPanelsAreSkipped) {
  // With no HUD to hide, the reward panel must still be shown. The check is called directly,
  // without waiting for the timer.
  registry->hud = engine::Ref<GameObject>();
  timer->CheckForTutorialLevel();
  EXPECT_TRUE(reward->activeSelf());
}

TEST_F(TutorialCheckTest, NoRegistryIsLoggedAndChangesNothing) {
  engine::Destroy(registry->gameObject());
  // Lets the destruction take effect; `registry` dangles from here on and must not be used.
  Frames(1);
  timer->CheckForTutorialLevel();
  EXPECT_FALSE(reward->activeSelf());
  EXPECT_TRUE(hud->activeSelf());
  EXPECT_TRUE(engine::Log::CapturedContains("tutorial panels"));
}

}  // namespace
