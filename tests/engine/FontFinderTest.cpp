/*
 * Checks where fonts are looked up and what happens when one is missing. The first fixture points
 * the assets folder at an empty scratch folder, so a test decides whether the game's own fonts
 * folder holds a file, and captures the log to count complaints. The second suite runs the real
 * program as a child process with a fontconfig that knows no fonts, then reads its output. The
 * text and icon fonts must be installed on the machine, as the tests copy or look up the real
 * files.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Static.h"
#include "engine/render/FontFinder.h"
#include "engine/render/IconGlyphs.h"
#include "support/StoreFiles.h"
#include "support/TestNames.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A family no system has.
const FontFace kNowhere{"Carcombat Nowhere Sans", "nowhere.ttf"};

class FontFinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "fonts");
    // State left by earlier tests goes first; the assets folder is set after that, so the reset
    // cannot undo it.
    StaticRegistry::ResetAll();
    Resources::SetAssetsDir(dir_);
  }
  // The setting outlives the fixture, so later tests in the same process need the default back.
  void TearDown() override { Resources::SetAssetsDir(CARCOMBAT_DEFAULT_ASSETS_DIR); }

  // A real font file in the game's own fonts folder under `name`.
  fs::path ShipFont(const std::string& name) {
    // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void. Without
    // a system font the path is returned with no file behind it, and the test is already marked
    // failed.
    const std::optional<fs::path> system = FindFont(UiFontFace());
    EXPECT_TRUE(system) << "the text font is not on this system";
    const fs::path own = dir_ / "fonts" / name;
    if (system) fs::copy_file(*system, own);
    return own;
  }

  storefiles::LogCapture log_;
  storefiles::TempDir scratch_;
  // Built from scratch_, so it must stay declared after it.
  const fs::path dir_ = scratch_.path();
};

TEST_F(FontFinderTest, TheSystemFontsAreFoundByFamily) {
  for (const FontFace& face : {UiFontFace(), IconFontFace()}) {
    const std::optional<fs::path> found = FindFont(face);
    ASSERT_TRUE(found) << face.family;
    EXPECT_TRUE(fs::is_regular_file(*found)) << *found;
  }
}

TEST_F(FontFinderTest, AFontOnlyInTheDataFolderIsFound) {
  // The copy holds a real font of another family, so a file in the data folder is matched by its
  // file name.
  const fs::path own = ShipFont(kNowhere.file);
  EXPECT_EQ(FindFont(kNowhere), own);
}

TEST_F(FontFinderTest, TheDataFolderComesBeforeTheSystem) {
  const fs::path own = ShipFont(UiFontFace().file);
  EXPECT_EQ(FindFont(UiFontFace()), own);
}

// Fontconfig answers an unknown family with its nearest match, so the finder has to turn down an
// answer of another family.
TEST_F(FontFinderTest, AFamilyNoOneHasIsNotTakenForAnother) {
  EXPECT_EQ(FindFont(kNowhere), std::nullopt);
}

TEST_F(FontFinderTest, AMissingFontFallsBackWithOneWarning) {
  const std::optional<fs::path> chosen = ChooseFont(kNowhere, "sans-serif", "Text");
  ASSERT_TRUE(chosen);
  EXPECT_TRUE(fs::is_regular_file(*chosen));
  // The count covers the whole log, so a second message of any level would fail too.
  ASSERT_EQ(Log::Captured().size(), 1u);
  EXPECT_EQ(Log::Captured()[0].level, LogLevel::Warning);
  EXPECT_TRUE(Log::CapturedContains(kNowhere.family));
}

TEST_F(FontFinderTest, AMissingIconFontIsLoggedOnceAndDrawsNothing) {
  IconGlyphs icons(kNowhere);
  EXPECT_EQ(icons.Get(U'\xF0111', 24), nullptr);
  // Asking again at another size must not log again: the failure is remembered for the font, not
  // for the size.
  EXPECT_EQ(icons.Get(U'\xF0111', 32), nullptr);
  ASSERT_EQ(Log::Captured().size(), 1u);
  EXPECT_EQ(Log::Captured()[0].level, LogLevel::Error);
  EXPECT_TRUE(Log::CapturedContains("Icons not drawn"));
  EXPECT_TRUE(Log::CapturedContains((dir_ / "fonts" / kNowhere.file).string()));
}

// The name serves as test name and as part of the scratch folder's name, so it must differ between
// places.
struct FontPlace {
  const char* name;
  bool inDataFolder;
};

// The game run with fontconfig seeing no system font at all, over a copy of its data folder.
class FontsOnlyInDataFolderTest : public ::testing::TestWithParam<FontPlace> {};

TEST_P(FontsOnlyInDataFolderTest, TheLayoutCheckMeasuresTextWithTheDataFolderFont) {
  const fs::path dir = fs::temp_directory_path() /
                       ("carcombat-own-fonts-" + std::to_string(getpid()) + GetParam().name);
  // Clears what a run that stopped before its own clean-up may have left under the same process
  // id.
  fs::remove_all(dir);
  fs::create_directories(dir / "assets" / "fonts");
  // Link targets are made absolute because a relative one would be resolved from the folder
  // holding the link.
  for (const auto& entry : fs::directory_iterator(CARCOMBAT_DEFAULT_ASSETS_DIR))
    fs::create_symlink(fs::absolute(entry.path()), dir / "assets" / entry.path().filename());
  if (GetParam().inDataFolder) {
    // Looked up in this process, which still sees the system's fonts; only the child gets the
    // empty configuration.
    const std::optional<fs::path> system = FindFont(UiFontFace());
    ASSERT_TRUE(system);
    fs::copy_file(*system, dir / "assets" / "fonts" / UiFontFace().file);
  }
  std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  const fs::path out = dir / "out.txt";
  const std::string command =
      "FONTCONFIG_FILE='" + (dir / "fonts.conf").string() + "' CARCOMBAT_ASSETS_DIR='" +
      (dir / "assets").string() + "' XDG_STATE_HOME='" + (dir / "state").string() + "' '" +
      CARCOMBAT_BIN + "' ui-check --size 1280x720 >'" + out.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream said(out);
  const std::string text{std::istreambuf_iterator<char>(said), {}};
  // Counted rather than just searched for, since the missing font must be reported exactly once
  // however many texts are measured.
  int missing = 0;
  for (std::size_t at = text.find("Text not drawn"); at != std::string::npos;
       at = text.find("Text not drawn", at + 1))
    ++missing;
  EXPECT_EQ(missing, GetParam().inDataFolder ? 0 : 1) << text;
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Places, FontsOnlyInDataFolderTest,
                         ::testing::Values(FontPlace{"InTheDataFolder", true},
                                           FontPlace{"Nowhere", false}),
                         [](const ::testing::TestParamInfo<FontPlace>& place) {
                           return TestName(place.param.name);
                         });

}  // namespace
}  // namespace engine
