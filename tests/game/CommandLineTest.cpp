/*
 * Runs the game binary through the shell with command lines it must refuse, then checks the exit
 * code, the wording of the message and that no save file appeared. A single parameterised test
 * does the work: a BadOptions row supplies the arguments and the expected words. The fixture gives
 * the row a scratch folder that holds both the captured output and the data folder named to the
 * binary.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The name also becomes the test's suffix and part of a folder name, so it has to be unique and
// made of letters, digits or underscores.
struct BadOptions {
  const char* name;
  // Pasted unquoted into a shell command, so the shell splits it into words and a '' in it reaches
  // the binary as an empty argument.
  const char* args;  // after the data folder
  const char* says;  // part of the message
};

class CommandLineTest : public ::testing::TestWithParam<BadOptions> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("carcombat-cli-" + std::to_string(::getpid()) + "-" + GetParam().name);
    // A process id can come round again, so leftovers of an earlier run under the same name are
    // cleared first.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

// Refused with exit 2 before anything is opened: no save appears in the data folder.
TEST_P(CommandLineTest, BadOptionIsRefusedBeforeTheSaveIsTouched) {
  // Only named here, not created: a prefs.db inside it could come from nowhere but the binary.
  const fs::path data = dir_ / "data";
  // The order of the redirections matters: 2>&1 after the file sends stderr there too, while
  // before it stderr would stay on the test's own output.
  const std::string command = std::string("'") + CARCOMBAT_BIN + "' --data-dir '" + data.string() +
                              "' " + GetParam().args + " >'" + (dir_ / "out").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  // WEXITSTATUS means something only after a normal exit, hence the ASSERT before it.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_FALSE(fs::exists(data / "prefs.db"));
  std::ifstream out(dir_ / "out");
  const std::string said(std::istreambuf_iterator<char>(out), {});
  EXPECT_NE(said.find(GetParam().says), std::string::npos) << said;
  std::istringstream lines(said);
  // Holds for whatever the binary prints, including messages that echo a long value back, such as
  // the 23 digits of HugeSeed.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 100u) << line;
}

// The arguments follow --data-dir directly, so a row can put a global option such as --seed before
// the subcommand, and EmptyDataDir gives --data-dir a second time. Range rows sit outside the
// limit they quote, for example --levels 20 against 0..19.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineTest,
    ::testing::Values(
        BadOptions{"EmptyMode", "play --mode '' --env 0 --level 0 --vehicle 0 --bot --headless",
                   "--mode: must not be empty"},
        BadOptions{"EmptyVehicle", "play --mode 0 --env 0 --level 0 --vehicle '' --bot --headless",
                   "--vehicle: must not be empty"},
        BadOptions{"ModeOutOfRange", "play --mode 7 --env 0 --level 0 --vehicle 0 --bot --headless",
                   "--mode must be 0..3 (got 7)"},
        BadOptions{"VehicleOutOfRange", "play --mode 0 --env 0 --level 0 --vehicle 99 --bot",
                   "--vehicle must be 0..25 (got 99)"},
        BadOptions{"NegativeSeed", "--seed -1 play --mode 0 --env 0 --level 0 --vehicle 0 --bot",
                   "--seed: must be a whole number from 0 to 18446744073709551615, got '-1'"},
        BadOptions{"HugeSeed", "--seed 99999999999999999999999 prefs list",
                   "got '99999999999999999999999'"},
        BadOptions{"EmptySeed", "--seed '' prefs list", "got ''"},
        BadOptions{"EmptyDataDir", "--data-dir '' prefs list", "--data-dir: must not be empty"},
        BadOptions{"ZeroFrames", "--frames 0 prefs list",
                   "--frames: must be a number more than 0, got '0'"},
        BadOptions{"NanMaxSeconds",
                   "play --mode 0 --env 0 --level 0 --vehicle 0 --bot --max-seconds nan",
                   "--max-seconds: must be a number more than 0, got 'nan'"},
        BadOptions{"ScriptNanMaxSeconds", "script /dev/null --max-seconds nan", "got 'nan'"},
        BadOptions{"ScriptInfiniteMaxSeconds", "script /dev/null --max-seconds inf", "got 'inf'"},
        BadOptions{"BalanceNoOut", "balance --runs 1", "--out is required"},
        BadOptions{"BalanceLevelOutOfRange", "balance --levels 20 --out /nonexistent/report",
                   "--levels lie in 0..19"},
        BadOptions{"BalanceUnknownVehicle", "balance --vehicles 26 --out /nonexistent/report",
                   "--vehicles lie in 0..25"}),
    [](const ::testing::TestParamInfo<BadOptions>& param) { return param.param.name; });

}  // namespace
