/*
 * Feeds short scripts to the scenario runner and checks the exit code along with pieces of the
 * printed report. The table of cases runs against a small menu built here, whose play button leads
 * through the loading screen to GamePlay. Separate tests cover notifications under a set clock,
 * the limit on running time and the files refused as scripts. Scenes have to be registered before
 * a script can load them.
 */
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "apps/NotificationsCommand.h"
#include "engine/scenario/ScenarioRunner.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "retention/RetentionServices.h"
#include "support/EngineFixture.h"
#include "ui/SceneLoader.h"

using namespace engine;

namespace {

// A menu with a play button that opens the loading screen toward "GamePlay".
void BuildMenu(Scene&) {
  auto& canvas = GameObject::Create("Canvas");
  auto& loadingPanel = GameObject::Create("loadingPanel", &canvas);
  auto& loader = loadingPanel.AddComponent<game::SceneLoader>();
  // With this flag the loader begins by itself once its panel is shown, so the play button has
  // nothing to do but activate the panel.
  loader.executeInStart = true;
  loader.sceneName_s = "GamePlay";
  loader.loadingBar_I = &GameObject::Create("loadingBar_I", &loadingPanel).AddComponent<Image>();
  loader.loadingValue_T = &GameObject::Create("loadingValue_T", &loadingPanel).AddComponent<Text>();
  loadingPanel.SetActive(false);

  auto& play = GameObject::Create("playButton", &canvas).AddComponent<Button>();
  // The listener keeps a Ref, not a pointer, so a press after the panel is destroyed does nothing.
  Ref<GameObject> panel(loadingPanel);
  play.onClick.AddListener([panel] {
    if (auto* p = panel.get()) p->SetActive(true);
  });
  GameObject::Create("lockedButton", &canvas).AddComponent<Button>().interactable = false;
  GameObject::Create("title", &canvas).AddComponent<Text>().text = "CAR COMBAT";
  // Two objects share this name for the case that expects an ambiguous lookup to be refused.
  GameObject::Create("dup", &canvas);
  GameObject::Create("dup", &canvas);
}

struct ScriptCase {
  // Becomes part of the test's name, so it has to be unique and made of letters, digits and
  // underscores.
  const char* name;
  const char* script;
  // In the cases below, 0 is a pass, 1 a failed command or expectation, 2 a malformed script and 3
  // a run stopped by the time limit.
  int exitCode;
  const char* output;  // a piece of what the runner prints
};

class ScenarioRunnerTest : public EngineTest, public ::testing::WithParamInterface<ScriptCase> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The scripts' load commands find scenes by these names. GamePlay's load time of 1.0 is well
    // under the loading screen's five-second minimum, so the screen sets the pace.
    SceneManager::Register("MainMenu", BuildMenu);
    SceneManager::Register(
        "GamePlay", [](Scene&) { GameObject::Create("hud"); }, 1.0);
  }
};

TEST_P(ScenarioRunnerTest, RunsScriptAndReports) {
  const ScriptCase& c = GetParam();
  std::ostringstream out;
  ScenarioRunner::Options options;
  // LongWaitStopsAtTheLimit depends on this number: with frames of 0.001 its wait of 1e9 is cut
  // off after about 60,000 frames, and its expected message quotes the 60.
  options.maxSeconds = 60.0;
  const int code = ScenarioRunner(out).Run(c.script, "case.scn", options);
  EXPECT_EQ(code, c.exitCode) << out.str();
  EXPECT_NE(out.str().find(c.output), std::string::npos) << out.str();
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScenarioRunnerTest,
    ::testing::Values(
        ScriptCase{"LoadingScreenFlow",
                   "load MainMenu\n"
                   "expect scene MainMenu\n"
                   "expect text title \"CAR COMBAT\"\n"
                   "expect inactive loadingPanel   # not shown yet\n"
                   "press playButton\n"
                   "expect active Canvas/loadingPanel\n"
                   "wait 2.5\n"
                   "expect fill loadingBar_I 0.5 0.02\n"
                   "expect scene MainMenu\n"
                   "until hud active max 4\n"
                   "expect scene GamePlay\n",
                   0, ""},
        ScriptCase{"SaveEditing",
                   "set-int Coins 500\nset-float VolumeValue 0.5\nset-string username \"Ann "
                   "Lee\"\nexpect int Coins 500\nexpect float VolumeValue 0.5\n"
                   "expect string username \"Ann Lee\"\ndelete Coins\nexpect missing Coins\n",
                   0, ""},
        ScriptCase{"FailedExpectationNamesLineAndValues",
                   "set-int Coins 5\n\n# comment\nexpect int Coins 6\nexpect int Coins 5\n", 1,
                   "case.scn:4: expected Coins = 6 (integer), found 5 (integer)"},
        ScriptCase{"WrongKindIsAFailure", "set-float Coins 5\nexpect int Coins 5\n", 1,
                   "found 5 (float)"},
        ScriptCase{"PressRefusedWhenNotInteractable", "load MainMenu\npress lockedButton\n", 1,
                   "the button is not interactable"},
        ScriptCase{"PressRefusedWhenInactive", "load MainMenu\npress loadingPanel\n", 1,
                   "without one"},
        ScriptCase{"AmbiguousNameIsAnError", "load MainMenu\nexpect active dup\n", 1, "ambiguous"},
        ScriptCase{"UnknownCommandIsMalformed", "load MainMenu\nfly away\n", 2,
                   "case.scn:2: malformed: unknown command 'fly'"},
        ScriptCase{"BadNumberIsMalformed", "wait soon\n", 2, "'soon' is not a number"},
        ScriptCase{"OpenQuoteIsMalformed", "expect text title \"CAR\n", 2,
                   "unterminated quoted text"},
        ScriptCase{"MalformedLineStopsBeforeAnythingRuns", "set-int Coins 1\nframes many\n", 2,
                   "case.scn:2"},
        ScriptCase{"UntilTimesOutAsAFailure", "load MainMenu\nuntil hud active max 1\n", 1,
                   "hud active within 1 s"},
        ScriptCase{"UnknownSceneFails", "load Nowhere\n", 1, "no such scene"},
        ScriptCase{"MissingLogLineFails", "expect log \"never said\"\n", 1,
                   "a log line containing \"never said\""},
        ScriptCase{"ClockNeedsAUtcTime", "clock set tomorrow\n", 2, "'tomorrow' is not a UTC time"},
        ScriptCase{"ClockOnlySetsAndAdvances", "clock spin 5\n", 2, "unexpected 'spin'"},
        ScriptCase{"DumpPrintsTheScene", "load MainMenu\ndump\n", 0, "\"path\":\"Canvas/title\""},
        // Frame times that would stand time still, and values the save cannot hold.
        ScriptCase{"ZeroFrameTimeIsMalformed", "frame-time 0\nwait 1\n", 2,
                   "frame time '0' is not from"},
        ScriptCase{"NegativeFrameTimeIsMalformed", "frame-time -0.01\nwait 1\n", 2,
                   "frame time '-0.01'"},
        ScriptCase{"TinyFrameTimeIsMalformed", "frame-time 1e-300\nwait 1\n", 2,
                   "frame time '1e-300'"},
        ScriptCase{"HugeFloatIsMalformed", "set-float Speed 1e300\n", 2,
                   "'1e300' is out of range for a float"},
        ScriptCase{"EmptyKeyIsMalformed", "set-int \"\" 5\n", 2, "the key must not be empty"},
        ScriptCase{"LongWaitStopsAtTheLimit", "frame-time 0.001\nwait 1e9\n", 3,
                   "case.scn:2: stopped after 60 simulated seconds"}),
    [](const ::testing::TestParamInfo<ScriptCase>& param) { return param.param.name; });

TEST_F(EngineTest, ScenarioSetsTheClockAndChecksPendingNotifications) {
  SceneManager::Register("Retention", [](Scene&) { game::AddRetentionServices(); });
  // Has to come before the run, because the script uses the notification commands.
  AddNotificationScenarioCommands();
  std::ostringstream out;
  // 11:00 at +02:00 is 09:00 UTC, so notification 3, due at 21:00 UTC, is 12 hours away. Advancing
  // 43200 seconds lands exactly on that moment: it is delivered and no longer pending, while
  // notification 4 still is. The tenth and last line asks for notification 3 again on purpose, so
  // the script is meant to fail there.
  const char* script =
      "clock set 2026-03-10T11:00:00+02:00\n"
      "load Retention\n"
      "frames 3\n"
      "notifications\n"
      "expect notification 3 2026-03-10T21:00:00Z\n"
      "clock advance 43200\n"
      "frames 1\n"
      "expect log \"Notification 3 delivered\"\n"
      "expect notification 4 2026-03-11T08:00:00Z\n"
      "expect notification 3 2026-03-10T21:00:00Z\n";
  EXPECT_EQ(ScenarioRunner(out).Run(script, "clock.scn", {}), ScenarioRunner::kFailed);
  EXPECT_NE(
      out.str().find("3  2026-03-10T21:00:00Z  (in 12:00:00)  reminder_channel1  We miss you!"),
      std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("clock.scn:10: expected notification 3 2026-03-10T21:00:00Z, found none "
                           "pending"),
            std::string::npos)
      << out.str();
}

TEST_F(EngineTest, ScenarioThatNeverEndsStopsAtTheLimit) {
  SceneManager::Register("Idle", [](Scene&) {});
  std::ostringstream out;
  ScenarioRunner::Options options;
  options.maxSeconds = 5.0;
  Prefs::SetInt("Coins", 1);
  const int code = ScenarioRunner(out).Run("load Idle\nwait-real 10\n", "hang.scn", options);
  EXPECT_EQ(code, ScenarioRunner::kHung);
  EXPECT_NE(out.str().find("hang.scn:2"), std::string::npos) << out.str();
}

TEST_F(EngineTest, ScenarioTimeLimitMustBeAPositiveNumber) {
  // NaN and infinity could not stop a run: comparing elapsed time with NaN is false whatever the
  // time, and infinity is never reached. Together with zero and negative limits they are refused
  // as malformed, even though the script itself is well formed.
  for (double limit : {std::nan(""), -1.0, 0.0, std::numeric_limits<double>::infinity()}) {
    std::ostringstream out;
    ScenarioRunner::Options options;
    options.maxSeconds = limit;
    EXPECT_EQ(ScenarioRunner(out).Run("wait 1e9\n", "nan.scn", options), ScenarioRunner::kMalformed)
        << limit;
  }
}

TEST_F(EngineTest, ScenarioFileMustBeASmallRegularFile) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const auto dir =
      std::filesystem::temp_directory_path() / ("carcombat-scn-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // One byte over the limit, and nothing but a comment in the script syntax, so its size is the
  // one reason to refuse it. The temporary stream closes at the end of the statement, which puts
  // the bytes on disk before the file is read.
  std::ofstream(dir / "big.scn") << std::string(ScenarioRunner::kMaxScriptBytes + 1, '#');
  // A directory, an endless device, an oversized file and a missing one have to give the same
  // answer. Reading /dev/zero until its end would never return, so that case also shows the read
  // is bounded.
  for (const std::filesystem::path& file :
       {dir, std::filesystem::path("/dev/zero"), dir / "big.scn", dir / "missing.scn"}) {
    std::ostringstream out;
    EXPECT_EQ(ScenarioRunner(out).RunFile(file, {}), ScenarioRunner::kMalformed) << file;
    EXPECT_NE(out.str().find("cannot read the scenario"), std::string::npos) << out.str();
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
