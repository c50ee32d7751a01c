/*
 * Pins down when the game's log helper writes a line and what the line looks like. The helper's
 * static calls take their two flags from a GameDebugExtensions component in the scene, or from
 * fallback values when there is none, and a force argument overrides both. The tests add such a
 * component through AddSwitch, log something, and read the result from the engine's log capture.
 * One test does the same with no engine fixture at all.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "foundation/GameDebugExtensions.h"
#include "support/EngineFixture.h"
#include "support/TestNames.h"

using engine::GameObject;
using engine::LogLevel;
using game::GameDebugExtensions;

namespace {

class GameDebugExtensionsTest : public EngineTest {
 protected:
  static GameDebugExtensions& AddSwitch(bool debugEnabled, bool onlyDebugInEditorMode) {
    auto& logSwitch = GameObject::Create("debug").AddComponent<GameDebugExtensions>();
    logSwitch.debugEnabled = debugEnabled;
    logSwitch.onlyDebugInEditorMode = onlyDebugInEditorMode;
    return logSwitch;
  }

  // Counts everything captured so far, not just the helper's lines, so any other log output during
  // a test would change the number.
  static std::size_t LinesWritten() { return engine::Log::Captured().size(); }
};

TEST_F(GameDebugExtensionsTest, WithoutALoggingObjectOnlyForcedLinesAreWritten) {
  // With no component registered both flags read true, and that pair keeps unforced lines quiet.
  EXPECT_TRUE(GameDebugExtensions::DebugEnabled_Static());
  EXPECT_TRUE(GameDebugExtensions::OnlyDebugInEditorMode_Static());
  GameDebugExtensions::Log("quiet line");
  GameDebugExtensions::LogError("quiet error", false);
  EXPECT_EQ(LinesWritten(), 0u);
  GameDebugExtensions::Log("forced line", true);
  EXPECT_TRUE(engine::Log::CapturedContains("forced line"));
}

TEST_F(GameDebugExtensionsTest, DefaultsOfARegisteredSwitchWriteOnlyForcedLines) {
  AddSwitch(true, true);
  GameDebugExtensions::LogWarning("quiet");
  EXPECT_EQ(LinesWritten(), 0u);
  GameDebugExtensions::LogWarning("loud", true);
  EXPECT_EQ(LinesWritten(), 1u);
}

// One row of the rule: a line is written when it is forced, or when debugging is enabled and not
// limited to the editor. For example {true, false, false} is written, while {true, true, false} is
// not.
struct SwitchCase {
  bool debugEnabled;
  bool onlyDebugInEditorMode;
  bool showForcefully;
  bool expectWritten;
};

class LogSwitchTest : public GameDebugExtensionsTest,
                      public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(LogSwitchTest, WritesWhenForcedOrWhenDebuggingOutsideEditorOnlyMode) {
  const SwitchCase& c = GetParam();
  AddSwitch(c.debugEnabled, c.onlyDebugInEditorMode);
  GameDebugExtensions::Log("info line", c.showForcefully);
  GameDebugExtensions::LogWarning("warning line", c.showForcefully);
  GameDebugExtensions::LogError("error line", c.showForcefully);
  if (!c.expectWritten) {
    EXPECT_EQ(LinesWritten(), 0u);
    return;
  }
  // The three calls must arrive in call order, each with its own level, so the checks can go by
  // index.
  const auto& lines = engine::Log::Captured();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].level, LogLevel::Info);
  EXPECT_EQ(lines[0].message, "info line");
  EXPECT_EQ(lines[1].level, LogLevel::Warning);
  EXPECT_EQ(lines[2].level, LogLevel::Error);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, LogSwitchTest,
    ::testing::Values(SwitchCase{true, true, false, false}, SwitchCase{true, false, false, true},
                      SwitchCase{false, false, false, false}, SwitchCase{false, true, false, false},
                      SwitchCase{false, true, true, true}, SwitchCase{false, false, true, true}),
    [](const auto& test) {
      // Test names must be unique and made of letters, digits or underscores, so each name is put
      // together from the three input flags, which differ from row to row.
      return TestName("Debug", test.param.debugEnabled, "EditorOnly",
                      test.param.onlyDebugInEditorMode, "Forced", test.param.showForcefully);
    });

// The object's name follows the message in square brackets. A component stands for the object it
// sits on, and a null context adds nothing, not even empty brackets.
TEST_F(GameDebugExtensionsTest, ContextObjectIsNamedAfterTheMessage) {
  AddSwitch(true, false);
  GameObject& car = GameObject::Create("PlayerCar");
  auto& component = GameObject::Create("Spawner").AddComponent<engine::Component>();
  GameDebugExtensions::LogWarning("no wheels", &car);
  GameDebugExtensions::LogError("no enemies", &component, true);
  GameDebugExtensions::Log("no context", nullptr);
  const auto& lines = engine::Log::Captured();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].message, "no wheels [PlayerCar]");
  EXPECT_EQ(lines[0].level, LogLevel::Warning);
  EXPECT_EQ(lines[1].message, "no enemies [Spawner]");
  EXPECT_EQ(lines[1].level, LogLevel::Error);
  EXPECT_EQ(lines[2].message, "no context");
}

// No switch is registered here, so the fallback flags apply and only the forced call gets through.
TEST_F(GameDebugExtensionsTest, ContextLinesFollowTheSwitchToo) {
  GameObject& car = GameObject::Create("PlayerCar");
  GameDebugExtensions::Log("quiet", &car);
  EXPECT_EQ(LinesWritten(), 0u);
  GameDebugExtensions::Log("loud", &car, true);
  EXPECT_EQ(LinesWritten(), 1u);
}

TEST_F(GameDebugExtensionsTest, SwitchesFollowTheRegisteredInstanceAndItsRemoval) {
  // Both flags are set to the opposite of the fallback values, so the return to true after the
  // removal can be seen.
  GameDebugExtensions& logSwitch = AddSwitch(false, false);
  EXPECT_FALSE(GameDebugExtensions::DebugEnabled_Static());
  EXPECT_FALSE(GameDebugExtensions::OnlyDebugInEditorMode_Static());
  engine::Destroy(logSwitch.gameObject());
  // The destroyed object is given a frame to go before the flags are read again.
  Frames(1);
  EXPECT_TRUE(GameDebugExtensions::DebugEnabled_Static());
  EXPECT_TRUE(GameDebugExtensions::OnlyDebugInEditorMode_Static());
}

// A plain TEST without the fixture, so it has to set up the capture itself. Captured lines are
// static and shared, hence the clearing both before the calls and after the check. Of the two
// calls only the forced one may leave a line.
TEST(GameDebugExtensionsNoEngineTest, ForcedLinesAreWrittenWithNoEngineRunning) {
  engine::Log::SetConsole(false);
  engine::Log::StartCapture();
  engine::Log::ClearCaptured();
  GameDebugExtensions::Log("before start");
  GameDebugExtensions::LogError("before start, forced", true);
  EXPECT_EQ(engine::Log::Captured().size(), 1u);
  engine::Log::ClearCaptured();
}

}  // namespace
