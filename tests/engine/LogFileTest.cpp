/*
 * Checks the log's file output against real files: lines arrive in the file, full files roll over
 * and are limited in size and number, and a file that can't be opened doesn't stop the logging.
 * The log is shared by the whole process, so the tests close the file or stop the capture they
 * started.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Log.h"

namespace {

namespace fs = std::filesystem;

TEST(LogFileTest, LinesGoToTheFileWhichRollsOverBySize) {
  const fs::path dir = fs::temp_directory_path() / "carcombat-log-test" / "state";
  fs::remove_all(dir.parent_path());
  engine::Log::SetConsole(false);
  ASSERT_TRUE(engine::Log::OpenFile(dir / "carcombat.log", 4096, 2));
  engine::Log::Warning("first line of the file");
  // Read while the log is still open, so a line has to reach the file without waiting for
  // CloseFile.
  std::ifstream first(dir / "carcombat.log");
  const std::string text{std::istreambuf_iterator<char>(first), {}};
  EXPECT_NE(text.find("[warning] first line of the file"), std::string::npos) << text;
  // The texts alone come to 8690 bytes, more than 2 * 4096 = 8192, so at least two roll-overs must
  // happen.
  for (int i = 0; i < 400; ++i) engine::Log::Info("filler line number " + std::to_string(i));
  engine::Log::CloseFile();
  EXPECT_TRUE(fs::exists(dir / "carcombat.1.log"));
  EXPECT_TRUE(fs::exists(dir / "carcombat.2.log"));
  EXPECT_FALSE(fs::exists(dir / "carcombat.3.log"));
  for (const auto& entry : fs::directory_iterator(dir)) EXPECT_LE(fs::file_size(entry), 4096u);
  fs::remove_all(dir.parent_path());
}

TEST(LogFileTest, AFolderThatCannotBeMadeIsReportedAndTheLogGoesOn) {
  const fs::path blocker = fs::temp_directory_path() / "carcombat-log-blocker";
  // A regular file takes the folder's name, so the folder can't be created.
  std::ofstream(blocker) << "a file where the folder should be";
  engine::Log::SetConsole(false);
  engine::Log::StartCapture();
  EXPECT_FALSE(engine::Log::OpenFile(blocker / "carcombat.log"));
  EXPECT_TRUE(engine::Log::CapturedContains("The log is not written to a file"));
  engine::Log::Info("still logging");
  EXPECT_TRUE(engine::Log::CapturedContains("still logging"));
  engine::Log::StopCapture();
  fs::remove(blocker);
}

}  // namespace
