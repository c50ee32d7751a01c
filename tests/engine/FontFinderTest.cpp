#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Static.h"
#include "engine/render/FontFinder.h"
#include "engine/render/IconGlyphs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A family no system has.
const FontFace kNowhere{"Carcombat Nowhere Sans", "nowhere.ttf"};

class FontFinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("carcombat-fonts-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "fonts");
    StaticRegistry::ResetAll();
    Resources::SetAssetsDir(dir_);
    Log::SetConsole(false);
    Log::StartCapture();
    Log::ClearCaptured();
  }

  void TearDown() override {
    Log::StopCapture();
    Log::ClearCaptured();
    Resources::SetAssetsDir(CARCOMBAT_DEFAULT_ASSETS_DIR);
    fs::remove_all(dir_);
  }

  // A real font file in the game's own fonts folder under `name`.
  fs::path ShipFont(const std::string& name) {
    const std::optional<fs::path> system = FindFont(UiFontFace());
    EXPECT_TRUE(system) << "the text font is not on this system";
    const fs::path own = dir_ / "fonts" / name;
    if (system) fs::copy_file(*system, own);
    return own;
  }

  fs::path dir_;
};

TEST_F(FontFinderTest, TheSystemFontsAreFoundByFamily) {
  for (const FontFace& face : {UiFontFace(), IconFontFace()}) {
    const std::optional<fs::path> found = FindFont(face);
    ASSERT_TRUE(found) << face.family;
    EXPECT_TRUE(fs::is_regular_file(*found)) << *found;
  }
}

TEST_F(FontFinderTest, AFontOnlyInTheDataFolderIsFound) {
  const fs::path own = ShipFont(kNowhere.file);
  EXPECT_EQ(FindFont(kNowhere), own);
}

TEST_F(FontFinderTest, TheDataFolderComesBeforeTheSystem) {
  const fs::path own = ShipFont(UiFontFace().file);
  EXPECT_EQ(FindFont(UiFontFace()), own);
}

TEST_F(FontFinderTest, AFamilyNoOneHasIsNotTakenForAnother) {
  EXPECT_EQ(FindFont(kNowhere), std::nullopt);
}

TEST_F(FontFinderTest, AMissingFontFallsBackWithOneWarning) {
  const std::optional<fs::path> chosen = ChooseFont(kNowhere, "sans-serif", "Text");
  ASSERT_TRUE(chosen);
  EXPECT_TRUE(fs::is_regular_file(*chosen));
  ASSERT_EQ(Log::Captured().size(), 1u);
  EXPECT_EQ(Log::Captured()[0].level, LogLevel::Warning);
  EXPECT_TRUE(Log::CapturedContains(kNowhere.family));
}

TEST_F(FontFinderTest, AMissingIconFontIsLoggedOnceAndDrawsNothing) {
  IconGlyphs icons(kNowhere);
  EXPECT_EQ(icons.Get(U'\xF0111', 24), nullptr);
  EXPECT_EQ(icons.Get(U'\xF0111', 32), nullptr);
  ASSERT_EQ(Log::Captured().size(), 1u);
  EXPECT_EQ(Log::Captured()[0].level, LogLevel::Error);
  EXPECT_TRUE(Log::CapturedContains("Icons not drawn"));
  EXPECT_TRUE(Log::CapturedContains((dir_ / "fonts" / kNowhere.file).string()));
}

}  // namespace
}  // namespace engine
