/*
 * Runs the built game binary through the shell with one bad option set at a time, and expects exit
 * code 2 and no prefs.db. Each case works in its own scratch folder, which also catches the
 * program's output and is removed afterwards.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct BadOptions {
  const char* name;
  const char* args;  // after the data folder
};

class CommandLineTest : public ::testing::TestWithParam<BadOptions> {
 protected:
  void SetUp() override {
    // The process id and case name keep test processes running side by side out of each other's
    // folders.
    dir_ = fs::temp_directory_path() /
           ("carcombat-cli-" + std::to_string(::getpid()) + "-" + GetParam().name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

// Refused with exit 2 before anything is opened: no save appears in the data folder.
TEST_P(CommandLineTest, BadOptionIsRefusedBeforeTheSaveIsTouched) {
  const fs::path data = dir_ / "data";
  // The args are pasted in unquoted so the shell splits them, and '' in a case arrives as an empty
  // argument.
  const std::string command = std::string("'") + CARCOMBAT_BIN + "' --data-dir '" + data.string() +
                              "' " + GetParam().args + " >'" + (dir_ / "out").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  // WEXITSTATUS means something only for a normal exit, so this has to stop the test first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_FALSE(fs::exists(data / "prefs.db"));
}

// Case names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineTest,
    ::testing::Values(
        BadOptions{"EmptyMode", "play --mode '' --env 0 --level 0 --vehicle 0 --bot --headless"},
        BadOptions{"EmptyVehicle", "play --mode 0 --env 0 --level 0 --vehicle '' --bot --headless"},
        BadOptions{"ModeOutOfRange",
                   "play --mode 7 --env 0 --level 0 --vehicle 0 --bot --headless"},
        BadOptions{"NegativeSeed", "--seed -1 play --mode 0 --env 0 --level 0 --vehicle 0 --bot"},
        BadOptions{"EmptySeed", "--seed '' prefs list"},
        BadOptions{"EmptyDataDir", "--data-dir '' prefs list"},
        BadOptions{"NanMaxSeconds",
                   "play --mode 0 --env 0 --level 0 --vehicle 0 --bot --max-seconds nan"},
        BadOptions{"ScriptNanMaxSeconds", "script /dev/null --max-seconds nan"},
        BadOptions{"ScriptInfiniteMaxSeconds", "script /dev/null --max-seconds inf"}),
    [](const ::testing::TestParamInfo<BadOptions>& param) { return param.param.name; });

}  // namespace
