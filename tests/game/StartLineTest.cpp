/*
 * Checks the line a run logs about itself, first in-process and then in a real log file.
 * KeepCommandLine stores the words and StartLine formats them, so the first has to be called
 * before the second. The last test runs the built program in a temporary directory and reads the
 * first line of its log.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/StartLine.h"
#include "support/TestNames.h"

namespace {

namespace fs = std::filesystem;

// One command line and the ending it must produce; the name labels the test case.
struct Words {
  const char* name;
  std::vector<const char*> argv;
  const char* tail;  // how the line ends
};

class StartLineTest : public ::testing::TestWithParam<Words> {};

TEST_P(StartLineTest, SaysTheVersionTheBuildAndTheCommandLine) {
  KeepCommandLine(static_cast<int>(GetParam().argv.size()), GetParam().argv.data());
  const std::string line = StartLine();
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // line begins with this text.
  EXPECT_EQ(
      line.rfind(std::string("carcombat ") + CARCOMBAT_VERSION + " (" + CARCOMBAT_BUILD + ")", 0),
      0u)
      << line;
  const std::string tail = GetParam().tail;
  // Without this check a line shorter than the tail would make the unsigned subtraction below wrap
  // round.
  ASSERT_GE(line.size(), tail.size());
  EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << line;
}

// A word is quoted only where it needs it. An apostrophe closes the quotes, is escaped and opens
// them again, so it's becomes 'it'\''s'. An empty word shows as '', and a newline turns into ?,
// which keeps the record on one line.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, StartLineTest,
    ::testing::Values(
        Words{"Plain", {"carcombat", "play", "--bot"}, ") started as: carcombat play --bot"},
        Words{"SpacesAreQuoted",
              {"carcombat", "--data-dir", "/tmp/my saves"},
              " --data-dir '/tmp/my saves'"},
        Words{"QuotesAreQuoted", {"carcombat", "it's"}, " 'it'\\''s'"},
        Words{"EmptyWordIsKept", {"carcombat", "--seed", ""}, " --seed ''"},
        Words{"ControlCharactersCannotForgeLines",
              {"carcombat", "x\n2027-01-01 [error] fake"},
              " 'x?2027-01-01 [error] fake'"}),
    [](const ::testing::TestParamInfo<Words>& param) { return TestName(param.param.name); });

// The log file of a run starts with that line.
TEST(StartLineFileTest, ARunsLogFileStartsWithIt) {
  // The process id keeps test runs that go on at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("carcombat-start-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  // XDG_STATE_HOME moves the log under the temporary directory, and the single quotes keep the
  // shell from splitting the paths.
  const std::string command = "XDG_STATE_HOME='" + (dir / "state").string() + "' '" +
                              CARCOMBAT_BIN + "' script '" + CARCOMBAT_FIXTURES_DIR +
                              "/../scenarios/save_values_round_trip.scn' --data-dir '" +
                              (dir / "data").string() + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  // The exit code means something only if the process ended by itself and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream log(dir / "state" / "carcombat" / "carcombat.log");
  std::string first;
  ASSERT_TRUE(std::getline(log, first));
  EXPECT_NE(first.find(std::string("[info] carcombat ") + CARCOMBAT_VERSION + " ("),
            std::string::npos)
      << first;
  EXPECT_NE(first.find(") started as: " CARCOMBAT_BIN " script "), std::string::npos) << first;
  fs::remove_all(dir);
}

}  // namespace
