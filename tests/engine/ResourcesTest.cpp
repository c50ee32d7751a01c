/*
 * Exercises JSON asset loading against real files in a per-test temporary folder, with log capture
 * on so that failures can be counted as well as seen. The loader, its assets folder and the log
 * are process-wide state, so the fixture resets them before each test and removes the folder
 * afterwards. The last test points the loader at the shipped assets instead and compares them with
 * the settings.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/Static.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep test processes running side by side from deleting each
    // other's files.
    dir_ = fs::temp_directory_path() /
           ("carcombat-resources-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "assets");
    // The reset comes before the folder is set, the same order the restart test repeats, so
    // nothing cached by an earlier test is served here.
    StaticRegistry::ResetAll();
    Resources::SetAssetsDir(dir_ / "assets");
    Log::SetConsole(false);
    Log::StartCapture();
    Log::ClearCaptured();
  }

  void TearDown() override {
    Log::StopCapture();
    Log::ClearCaptured();
    fs::remove_all(dir_);
  }

  // Takes a path relative to dir_ and creates missing parents. An absolute name would replace dir_
  // in the join and land outside the test folder.
  fs::path Write(const fs::path& name, const std::string& text) {
    const fs::path file = dir_ / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  static std::size_t Errors() {
    std::size_t count = 0;
    for (const auto& line : Log::Captured()) count += line.level == LogLevel::Error;
    return count;
  }

  fs::path dir_;
};

TEST_F(ResourcesTest, ReadsEachResourceOnceUntilTheEngineRestarts) {
  Write("assets/Tuning.json", R"({"speed": 1})");
  const nlohmann::json* first = Resources::Load("Tuning");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->at("speed"), 1);

  // The file now says 2, so getting the same pointer and the old value 1 shows that the second
  // load did not read the disk.
  Write("assets/Tuning.json", R"({"speed": 2})");
  EXPECT_EQ(Resources::Load("Tuning"), first);
  EXPECT_EQ(Resources::Load("Tuning")->at("speed"), 1);

  StaticRegistry::ResetAll();
  Resources::SetAssetsDir(dir_ / "assets");
  ASSERT_NE(Resources::Load("Tuning"), nullptr);
  EXPECT_EQ(Resources::Load("Tuning")->at("speed"), 2);
}

TEST_F(ResourcesTest, UnusableFilesGiveNullAndOneErrorNamingTheFile) {
  enum class Kind { Missing, File, Folder };
  struct Case {
    const char* name;
    Kind kind;
    const char* text;
  };
  const Case cases[] = {
      {"Missing", Kind::Missing, ""},       {"Truncated", Kind::File, R"({"speed": )"},
      {"Garbage", Kind::File, "speed = 1"}, {"Empty", Kind::File, ""},
      {"Folder", Kind::Folder, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Log::ClearCaptured();
    const fs::path file = dir_ / "assets" / (std::string(c.name) + ".json");
    // Write prepends dir_ itself, so the full path is cut back first, for example to
    // assets/Truncated.json.
    if (c.kind == Kind::File) Write(file.lexically_relative(dir_), c.text);
    if (c.kind == Kind::Folder) fs::create_directories(file);

    EXPECT_EQ(Resources::Load(c.name), nullptr);
    EXPECT_EQ(Resources::Load(c.name), nullptr);
    // Asked for every frame, a broken asset must not flood the log.
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(Log::CapturedContains(file.string()));
  }
}

TEST_F(ResourcesTest, RefusesNamesThatReachOutsideTheAssetsFolder) {
  // Each of these would load if the name were used as a path.
  Write("x.json", R"({"outside": true})");
  Write("assets/a/b.json", R"({"nested": true})");
  Write("assets/sub/Inner.json", R"({"nested": true})");
  // The name "." plus the .json extension gives this file, so refusing "." cannot be mistaken for
  // a missing file.
  Write("assets/..json", R"({"dots": true})");
  const char* names[] = {
      "../x",     "/etc/passwd",    "a/b",          "..", ".", "a\\b", "", "sub/./Inner",
      "sub/../x", "x\nForged line", "../assets/a/b"};
  for (const std::string name : names) {
    SCOPED_TRACE(name);
    Log::ClearCaptured();
    EXPECT_EQ(Resources::Load(name), nullptr);
    ASSERT_EQ(Errors(), 1u);
    EXPECT_TRUE(Log::CapturedContains("refused"));
    // One name contains a newline; logged raw, it would let a name start what looks like a
    // separate log entry.
    for (const auto& line : Log::Captured())
      EXPECT_EQ(line.message.find('\n'), std::string::npos) << line.message;
  }
}

TEST_F(ResourcesTest, ParseErrorsGiveThePlaceButNotTheText) {
  const auto file = Write("keys.json", "{\n  \"appKey\": \"test-LEAKED\\q\"\n}\n");
  std::string error;
  EXPECT_FALSE(Resources::ReadJsonFile(file, error).has_value());
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  EXPECT_EQ(error.find("LEAKED"), std::string::npos) << error;
}

TEST_F(ResourcesTest, ShippedAssetsLoadAndAgreeWithSettings) {
  Resources::SetAssetsDir(CARCOMBAT_DEFAULT_ASSETS_DIR);
  const nlohmann::json* game = Resources::Load("GameSettings");
  ASSERT_NE(game, nullptr);
  // The fallbacks in these checks differ from the expected values, so a missing key fails instead
  // of passing by default.
  EXPECT_EQ(game->value("type", ""), "GameSettings");
  EXPECT_EQ(game->value("timeScale", 0.0), 1.0);
  EXPECT_EQ(game->value("framerate", 0), 60);
  EXPECT_EQ(game->value("showFPSCounter", true), false);
  EXPECT_FLOAT_EQ(game->value("_MusicVolume", 0.0f), 0.7f);
  EXPECT_FLOAT_EQ(game->value("_SFXVolume", 0.0f), 1.0f);

  const nlohmann::json* links = Resources::Load("GameData");
  ASSERT_NE(links, nullptr);
  EXPECT_EQ(links->value("type", ""), "LinksDataAsset");
  Settings::Load(fs::path(CARCOMBAT_DEFAULT_ASSETS_DIR) / "settings.json",
                 Write("none.json", "{}"));
  for (const char* key : {"moreGamesURL", "privacyPolicyURL"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(links->value(key, ""), Settings::Get(key));
  }
}

}  // namespace
}  // namespace engine
