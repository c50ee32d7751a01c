/*
 * Checks the PNG reader and writer in-process, then runs the built game as a child process and
 * judges its exit code, its printed text and the pictures it saves. The fixture gives every such
 * test a temporary data directory, so preferences stored by one run are seen by the next run of
 * the same test. A picture test stores its preferences first, runs the game for a set number of
 * frames, reads the PNG back and then counts or compares pixels at fixed coordinates. Thresholds
 * are loose, so a picture passes by showing the expected thing, not by matching a stored image.
 * Tests that need a virtual display skip themselves when xvfb-run is absent.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/PngFile.h"
#include "engine/store/PersistentStore.h"
#include "engine/web/ContentServer.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Sums the red, green and blue differences and ignores alpha, giving 0 for equal colours and 765
// for black against white. The bytes promote to int before the subtraction, so a negative
// difference is kept for abs. For example (10, 20, 30) against (40, 10, 30) gives 30 + 10 + 0 =
// 40.
int Distance(const std::uint8_t* a, const std::uint8_t* b) {
  int sum = 0;
  for (int i = 0; i < 3; ++i) sum += std::abs(a[i] - b[i]);
  return sum;
}

TEST(PngFileTest, WritesAnImageThatReadsBackTheSame) {
  const int width = 150, height = 120;
  Bytes rgba(static_cast<std::size_t>(width * height * 4));
  // The pattern repeats every 251 bytes while a row is 600 bytes long, so neighbouring rows differ
  // and a swapped or shifted row would show up in the comparison.
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7 % 251);
  const fs::path file = fs::temp_directory_path() / "carcombat-png-test.png";
  ASSERT_TRUE(engine::PngFile::Write(file, width, height, rgba));
  const auto image = engine::PngFile::Read(file);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, width);
  EXPECT_EQ(image->height, height);
  EXPECT_EQ(image->rgba, rgba);
  fs::remove(file);
}

TEST(PngFileTest, RefusesPixelsThatDoNotMatchTheSize) {
  const fs::path file = fs::temp_directory_path() / "carcombat-png-bad.png";
  // A 4x4 picture needs 64 bytes and gets 10. The second call passes an empty buffer, which does
  // match a width of 0, so a zero size has to be refused for its own sake.
  EXPECT_FALSE(engine::PngFile::Write(file, 4, 4, Bytes(10)));
  EXPECT_FALSE(engine::PngFile::Write(file, 0, 4, {}));
}

TEST(PngFileTest, ADamagedFileIsReportedAndGivesNoImage) {
  const fs::path file = fs::temp_directory_path() / "carcombat-png-damaged.png";
  // The text begins with the eight-byte PNG signature, so the reader has to fail on what follows
  // it. The temporary stream closes at the end of the statement, which puts the bytes on disk
  // before Read opens the file.
  std::ofstream(file, std::ios::binary) << "\x89PNG\r\n\x1a\nnot really";
  engine::Log::StartCapture();
  EXPECT_FALSE(engine::PngFile::Read(file));
  EXPECT_TRUE(engine::Log::CapturedContains("cannot be read"));
  engine::Log::StopCapture();
  fs::remove(file);
}

class WindowedGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "carcombat-window-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable string; afterwards
    // `pattern` holds the name of the directory that was created.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Hands one command line to the shell and returns its exit code, or -1 if the shell did not exit
  // normally. The prefix stands before the program name and can change its environment or wrap it.
  // `args` goes in as written, so callers put their own quotes around paths. Both output streams
  // go to out.txt, which each run overwrites.
  int Run(const std::string& prefix, const std::string& args) {
    const std::string command = prefix + " \"" CARCOMBAT_BIN "\" --data-dir \"" + dir_.string() +
                                "\" " + args + " >\"" + (dir_ / "out.txt").string() + "\" 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Gives the text of the latest Run only, and an empty string if there is no output file yet.
  std::string Output() const {
    std::ifstream in(dir_ / "out.txt");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Shared by all the runs of one test: it is the game's data directory and also holds out.txt and
  // the pictures.
  fs::path dir_;
};

// Clears the X11 and Wayland addresses and any forced SDL driver, so a test started from a desktop
// session still sees a machine without a display.
constexpr const char* kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";

TEST_F(WindowedGameTest, PlayingALevelWithoutADisplaySaysSoAndFails) {
  // This run asks for a level, so the lack of a display is an error with exit code 1. The plain
  // start in the next test falls back to a demo and exits with 0.
  EXPECT_EQ(Run(kNoDisplay, "play --mode 0 --env 0 --level 0 --vehicle 0"), 1);
  EXPECT_NE(Output().find("no display: run with --headless"), std::string::npos) << Output();
}

TEST_F(WindowedGameTest, StartingWithoutADisplaySaysSoInOneLineAndPlaysTheDemo) {
  EXPECT_EQ(Run(kNoDisplay, ""), 0) << Output();
  // The line break is part of the expected text, so nothing may follow the message on its line.
  EXPECT_NE(Output().find("No display found: playing a short headless demo instead.\n"),
            std::string::npos)
      << Output();
}

// The shell's `command -v` succeeds only if the name can be found; its output is thrown away
// because just the status matters.
bool Xvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

TEST_F(WindowedGameTest, ScreenshotOfTheMenuShowsTheTitlePanel) {
  // GTEST_SKIP returns from the function it stands in, so it has to be in the test body; inside a
  // helper it would leave only the helper.
  if (!Xvfb()) GTEST_SKIP() << "xvfb-run is not on PATH (apt-get install xvfb xauth)";
  ASSERT_EQ(Run("", "prefs set-int PrivacyPolicy 1"), 0) << Output();
  const fs::path shot = dir_ / "menu.png";
  ASSERT_EQ(Run("xvfb-run -a", "--screenshot \"" + shot.string() + "\" --frames 5"), 0) << Output();
  const auto read = engine::PngFile::Read(shot);
  ASSERT_TRUE(read);
  const engine::RgbaImage& image = *read;
  // The white title letters stand out on the dark panel, in the top third of the picture.
  int bright = 0;
  // Steps of 2 take 300 x 45 = 13500 samples from the box, so the limit of 300 asks for a little
  // over 2% bright ones. Blue is not tested, so a light yellow would count too.
  for (int y = 90; y < 180; y += 2)
    for (int x = 340; x < 940; x += 2)
      if (image.At(x, y)[0] > 200 && image.At(x, y)[1] > 200) ++bright;
  EXPECT_GT(bright, 300) << "no title";
  // Behind the see-through title panel stands the lit showroom, not a flat colour: its lower
  // edge holds many shades.
  std::set<std::uint32_t> shades;
  for (int y = 650; y < 715; y += 3)
    for (int x = 0; x < 1280; x += 4) {
      const std::uint8_t* p = image.At(x, y);
      // Dividing by 4 leaves six bits per channel, packed side by side into one number, so tiny
      // differences in shade mostly fall together. For example (200, 100, 50) becomes 50, 25 and
      // 12, which pack to 204800 + 1600 + 12 = 206412.
      shades.insert(static_cast<std::uint32_t>(p[0] / 4) << 12 |
                    static_cast<std::uint32_t>(p[1] / 4) << 6 | p[2] / 4);
    }
  EXPECT_GT(shades.size(), 60u) << "no scene behind the title";
}

// A second windowed copy says why it stops in its window, not only on the terminal.
TEST_F(WindowedGameTest, SaveInUseIsShownInTheWindow) {
  if (!Xvfb()) GTEST_SKIP() << "xvfb-run is not on PATH (apt-get install xvfb xauth)";
  // Holds the save open in the test's own process. The variable has to live until Run returns, or
  // the game would find the save free and start normally.
  const auto holder = engine::PersistentStore::Open(dir_ / "prefs.db");
  ASSERT_TRUE(holder);
  const fs::path shot = dir_ / "in-use.png";
  // The game must fail with code 1 and still leave a picture behind, so this check does not end
  // the test and the window is examined either way.
  EXPECT_EQ(Run("xvfb-run -a", "--screenshot \"" + shot.string() + "\" --frames 5"), 1);
  EXPECT_NE(Output().find("is in use by another process"), std::string::npos) << Output();
  const auto read = engine::PngFile::Read(shot);
  ASSERT_TRUE(read) << "no window was shown";
  int bright = 0;  // the white title and message on the dark screen
  // The box gives 500 x 125 = 62500 samples, of which more than 300 must be bright.
  for (int y = 150; y < 400; y += 2)
    for (int x = 140; x < 1140; x += 2)
      if (read->At(x, y)[0] > 200 && read->At(x, y)[1] > 200) ++bright;
  EXPECT_GT(bright, 300) << "no message";
}

TEST_F(WindowedGameTest, ScreenshotOfALevelShowsTheWorldAndTheHud) {
  if (!Xvfb()) GTEST_SKIP() << "xvfb-run is not on PATH (apt-get install xvfb xauth)";
  // A returning player with bullets: no first-run gift over the HUD, and the fire button up.
  ASSERT_EQ(Run("", "prefs set-int IsTutorialCompleted 1"), 0) << Output();
  ASSERT_EQ(Run("", "prefs set-int bulletCount 50"), 0) << Output();
  const fs::path shot = dir_ / "shot.png";
  ASSERT_EQ(Run("xvfb-run -a", "play --mode 0 --env 0 --level 0 --vehicle 0 --screenshot \"" +
                                   shot.string() + "\" --frames 600"),
            0)
      << Output();
  const auto read = engine::PngFile::Read(shot);
  ASSERT_TRUE(read);
  const engine::RgbaImage& image = *read;
  // The coordinates below are fixed pixels of a 1280x720 picture, so another size ends the test
  // here.
  ASSERT_EQ(image.width, 1280);
  ASSERT_EQ(image.height, 720);

  int differing = 0;
  const std::uint8_t* first = image.At(0, 0);
  // The uneven steps take 20 rows of 32 points, 640 in all, and more than 50 must differ from the
  // top-left pixel. That pixel is also compared with itself and never counts.
  for (int y = 0; y < image.height; y += 37)
    for (int x = 0; x < image.width; x += 41)
      if (!std::equal(first, first + 3, image.At(x, y))) ++differing;
  EXPECT_GT(differing, 50) << "the picture is almost one colour";

  // The world around the player's car is lit ground, not the sky's clear colour.
  const std::uint8_t* sky = image.At(640, 5);
  const std::uint8_t* ground = image.At(640, 600);
  EXPECT_FALSE(std::equal(sky, sky + 3, ground));
  // The fire button: anchored bottom right at (-220, 260), 130 wide, on a 1920x1080 canvas.
  const std::uint8_t* fire = image.At(1053, 470);  // its panel, clear of the icon
  EXPECT_FALSE(std::equal(sky, sky + 3, fire));
  // The comparison point is in the same column but 60 pixels above the button's top edge, so it
  // shows the scene without the panel.
  EXPECT_GT(Distance(fire, image.At(1053, 400)), 60) << "no button over the ground below it";
}

}  // namespace

namespace {

// The right and bottom edges are exclusive in the loops that use a box, so {0, 0, 1280, 720}
// covers the whole picture and width is simply x1 - x0.
struct Box {
  int x0, y0, x1, y1;  // pixels of a 1280x720 shot, top left first
};

// The usual Rec. 601 brightness weights. They add up to 1, so the result stays between 0 and 255;
// pure green gives about 150.
float Luminance(const std::uint8_t* p) { return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]; }

// Pixels in the box that differ from the box's top-left corner by more than `by`.
int PixelsUnlikeCorner(const engine::RgbaImage& image, Box box, int by) {
  // The corner serves as the background sample, so a box must be placed with its first pixel on
  // the plain panel and not on the icon.
  const std::uint8_t* corner = image.At(box.x0, box.y0);
  int count = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x)
      if (Distance(corner, image.At(x, y)) > by) ++count;
  return count;
}

// Brightest minus darkest in the box: light text with a dark edge reads on any ground.
float Contrast(const engine::RgbaImage& image, Box box) {
  // The limits start the wrong way round so that the first pixel replaces both. An empty box would
  // give -255, which passes no minimum.
  float low = 255.0f, high = 0.0f;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      low = std::min(low, Luminance(image.At(x, y)));
      high = std::max(high, Luminance(image.At(x, y)));
    }
  return high - low;
}

// WindowedGameTest already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class ArenaScreenshotTest : public WindowedGameTest, public ::testing::WithParamInterface<int> {};

TEST_P(ArenaScreenshotTest, ShowsTheArenaWithIconsAndReadableCounters) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not on PATH (apt-get install xvfb xauth)";
  ASSERT_EQ(Run("", "prefs set-int IsTutorialCompleted 1"), 0) << Output();
  ASSERT_EQ(Run("", "prefs set-int bulletCount 50"), 0) << Output();
  ASSERT_EQ(Run("", "prefs set-int missileCount 10"), 0) << Output();
  const fs::path shot = dir_ / "arena.png";
  const std::string env = std::to_string(GetParam());
  ASSERT_EQ(Run("xvfb-run -a", "play --mode 0 --env " + env + " --level 0 --vehicle 0 --bot" +
                                   " --screenshot \"" + shot.string() + "\" --frames 120"),
            0)
      << Output();
  const auto read = engine::PngFile::Read(shot);
  ASSERT_TRUE(read);
  const engine::RgbaImage& image = *read;
  ASSERT_EQ(image.width, 1280);
  // The picture has 921600 pixels, so about 11% of them must differ clearly from the top-left one.
  EXPECT_GT(PixelsUnlikeCorner(image, {0, 0, 1280, 720}, 60), 100000) << "the picture is blank";
  // Bullet, missile, nitrous and pause buttons each carry an icon over their panel.
  for (Box button : {Box{1050, 463, 1130, 543}, Box{943, 463, 1023, 543}, Box{1156, 463, 1236, 543},
                     Box{613, 74, 667, 128}})
    EXPECT_GT(PixelsUnlikeCorner(image, button, 90), 150)
        << "no icon in the button at " << button.x0 << "," << button.y0;
  // The bullet and missile counts under their buttons.
  EXPECT_GT(Contrast(image, {1065, 549, 1115, 570}), 150.0f);
  // White digits at 255, for instance, need something darker than 105 within the same small box.
  EXPECT_GT(Contrast(image, {958, 549, 1008, 570}), 150.0f);
}

// Turns the parameter into the last part of the test's name. It is used directly as an index, so a
// value added to either suite that uses this function needs an entry here. Names may hold only
// letters and digits, and must differ within a suite.
std::string ArenaName(const ::testing::TestParamInfo<int>& info) {
  static const char* const kNames[] = {"Desert", "Docks", "Snow", "Jungle"};
  return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Arenas, ArenaScreenshotTest, ::testing::Values(0, 1, 2, 3), ArenaName);

}  // namespace

namespace {

// A plain start against a content server of the sample files, with consent and the privacy
// policy already given.
class LaunchScreenshotTest : public WindowedGameTest {
 protected:
  void SetUp() override {
    // Comes first because the steps below write into dir_ and call Run, which uses it too.
    WindowedGameTest::SetUp();
    engine::ContentServer::Options options;
    options.root = engine::Paths::AssetsDir() / "content-sample";
    server_ = std::make_unique<engine::ContentServer>(options);
    std::string error;
    // The server has to be running before its address is written into the settings below.
    ASSERT_TRUE(server_->Start(&error)) << error;
    std::ifstream defaults(engine::Paths::AssetsDir() / "settings.json");
    const auto declared = nlohmann::json::parse(defaults);
    nlohmann::json local = nlohmann::json::object();
    for (const auto& [key, entry] : declared.items()) {
      // An entry without a value reads as an empty string, contains no address and is left out.
      std::string value = entry.value("value", "");
      if (const auto at = value.find("http://127.0.0.1:8765"); at != std::string::npos) {
        // Replaces one occurrence per pass and searches again from the front until none is left,
        // so the server's own address must not contain the sought text. The 21 is the length of
        // that text and has to change with it.
        for (auto from = at; from != std::string::npos; from = value.find("http://127.0.0.1:8765"))
          value.replace(from, 21, server_->BaseUrl());
        // Only changed keys are written, as plain strings, so every other setting keeps its
        // shipped default.
        local[key] = value;
      }
    }
    std::ofstream(dir_ / "local.json") << local.dump();
    ASSERT_EQ(Run("", "prefs set-int PrivacyPolicy 1"), 0) << Output();
    ASSERT_EQ(Run("", "prefs set-int IsConsentSetted 1"), 0) << Output();
  }
  std::optional<engine::RgbaImage> Shot(int frames) {
    const fs::path shot = dir_ / "launch.png";
    const int code = Run("xvfb-run -a", "--settings \"" + (dir_ / "local.json").string() +
                                            "\" --from-launch --screenshot \"" + shot.string() +
                                            "\" --frames " + std::to_string(frames));
    // A fatal ASSERT cannot be used in a function that returns a value. The check is recorded and
    // the caller asserts that the returned picture exists.
    EXPECT_EQ(code, 0) << Output();
    return engine::PngFile::Read(shot);
  }
  // Pixels of the box whose red, green and blue are all above / below the limits.
  static int Count(const engine::RgbaImage& image, int x0, int y0, int x1, int y1,
                   const std::function<bool(const std::uint8_t*)>& matches) {
    int found = 0;
    // Looks at every second pixel both ways, so the result is about a quarter of the matching
    // area; limits have to be chosen for samples, not pixels.
    for (int y = y0; y < y1; y += 2)
      for (int x = x0; x < x1; x += 2)
        if (matches(image.At(x, y))) ++found;
    return found;
  }

  // Belongs to the fixture, so it keeps answering in the test process while the game runs as a
  // child.
  std::unique_ptr<engine::ContentServer> server_;
};

bool White(const std::uint8_t* p) { return p[0] > 220 && p[1] > 220 && p[2] > 220; }
// Measures the spread between the strongest and weakest channel. Greys and white give about 0,
// while an orange of (240, 140, 40) gives 200.
bool Vivid(const std::uint8_t* p) {
  return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 120;
}

TEST_F(LaunchScreenshotTest, TheFirstFullScreenAdCoversTheBanners) {
  if (!Xvfb()) GTEST_SKIP() << "xvfb-run is not on PATH (apt-get install xvfb xauth)";
  // The frame count picks the moment: the ad is expected at 60 frames, the menu with its icon at
  // 420.
  const auto image = Shot(60);
  ASSERT_TRUE(image);
  // The ad's orange card fills the middle; the yellow banners stay behind the ad.
  EXPECT_GT(Count(*image, 300, 150, 980, 480, Vivid), 20000);
  // Low blue is what separates yellow from white, so white text along the top edge does not count
  // as a banner.
  const auto yellow = [](const std::uint8_t* p) { return p[0] > 200 && p[1] > 170 && p[2] < 90; };
  EXPECT_EQ(Count(*image, 0, 0, 1280, 50, yellow), 0) << "a banner shows over the full-screen ad";
}

TEST_F(LaunchScreenshotTest, TheMenuShowsADownloadedMoreGamesIcon) {
  if (!Xvfb()) GTEST_SKIP() << "xvfb-run is not on PATH (apt-get install xvfb xauth)";
  const auto image = Shot(420);
  ASSERT_TRUE(image);
  // The icon beside the menu: the picture's white ring on its colour, not a plain panel.
  EXPECT_GT(Count(*image, 1075, 222, 1232, 378, White), 300);
  // The box gives 79 x 78 = 6162 samples, so roughly a quarter of them must be strongly coloured.
  EXPECT_GT(Count(*image, 1075, 222, 1232, 378, Vivid), 1500);
}

}  // namespace

namespace {

// The box's mean colour, red, green and blue.
std::array<std::uint8_t, 3> MeanColour(const engine::RgbaImage& image, Box box) {
  std::array<long, 3> sum{};
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x)
      for (std::size_t i = 0; i < 3; ++i) sum[i] += image.At(x, y)[i];
  // The box must not be empty, since this count is the divisor. The division drops fractions, so a
  // mean of 99.9 is stored as 99.
  const long count = static_cast<long>(box.x1 - box.x0) * (box.y1 - box.y0);
  std::array<std::uint8_t, 3> mean{};
  for (std::size_t i = 0; i < 3; ++i) mean[i] = static_cast<std::uint8_t>(sum[i] / count);
  return mean;
}

class CoinRunScreenshotTest : public WindowedGameTest, public ::testing::WithParamInterface<int> {};

// The ground beside the road is lit and shaded, not blown out to white, and the road stands
// apart from it.
TEST_P(CoinRunScreenshotTest, TheGroundBesideTheRoadIsNotWashedOut) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not on PATH (apt-get install xvfb xauth)";
  const fs::path shot = dir_ / "coinrun.png";
  const std::string env = std::to_string(GetParam());
  ASSERT_EQ(Run("xvfb-run -a", "play --mode 3 --env " + env + " --level 0 --vehicle 0" +
                                   " --screenshot \"" + shot.string() + "\" --frames 60"),
            0)
      << Output();
  const auto read = engine::PngFile::Read(shot);
  ASSERT_TRUE(read);
  const engine::RgbaImage& image = *read;
  ASSERT_EQ(image.width, 1280);
  // Averages over whole areas are compared, so single dark or light spots in the ground texture do
  // not decide the result.
  const Box leftOfRoad{20, 300, 200, 420};
  const Box road{560, 600, 720, 700};
  const std::array<std::uint8_t, 3> ground = MeanColour(image, leftOfRoad);
  EXPECT_LT(Luminance(ground.data()), 240.0f) << "washed out";
  EXPECT_GT(Distance(ground.data(), MeanColour(image, road).data()), 40)
      << "the road does not show";
}

INSTANTIATE_TEST_SUITE_P(Environments, CoinRunScreenshotTest, ::testing::Values(0, 1, 2, 3),
                         ArenaName);

// A picture that shows something: more than a handful of colours, as a blank or a
// one-colour frame would not.
int Colours(const engine::RgbaImage& image) {
  std::vector<std::uint32_t> seen;
  for (int y = 0; y < image.height; y += 4)
    for (int x = 0; x < image.width; x += 4) {
      const std::uint8_t* p = image.At(x, y);
      // Keeps the top four bits of each channel, so only coarse differences make a new colour. For
      // example (200, 100, 50) becomes 12, 6 and 3, packed as 0xC63.
      seen.push_back(p[0] >> 4 << 8 | p[1] >> 4 << 4 | p[2] >> 4);
    }
  // unique drops only equal neighbours, so the values must be sorted for the remaining length to
  // be the number of different colours.
  std::sort(seen.begin(), seen.end());
  return static_cast<int>(std::unique(seen.begin(), seen.end()) - seen.begin());
}

TEST_F(WindowedGameTest, ShotsWritesEveryScreenWithoutADisplay) {
  if (!Xvfb()) GTEST_SKIP() << "xvfb-run is not on PATH (apt-get install xvfb xauth)";
  const fs::path shots = dir_ / "shots";
  // The run gets no virtual display as a prefix: the command has to produce its pictures with the
  // display variables removed.
  ASSERT_EQ(Run(kNoDisplay, "shots \"" + shots.string() + "\" --size 640x360"), 0) << Output();
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(shots)) {
    names.push_back(entry.path().filename().string());
    const auto image = engine::PngFile::Read(entry.path());
    // Every entry in the directory must be a readable PNG; the first that is not ends the test.
    ASSERT_TRUE(image) << entry.path();
    EXPECT_EQ(image->width, 640) << entry.path();
    EXPECT_GT(Colours(*image), 8) << entry.path() << " shows nothing";
  }
  for (const std::string screen :
       {"consent", "title", "hud-desert", "win", "coinrun", "ad", "save-warning"})
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& name) {
      // Matching the end leaves the front of the name free. The dash keeps "ad" from being
      // satisfied by a name such as load.png.
      return name.ends_with("-" + screen + ".png");
    })) << screen;
}

TEST_F(WindowedGameTest, AScenarioScreenshotDrawsWhereTheScriptHasGot) {
  if (!Xvfb()) GTEST_SKIP() << "xvfb-run is not on PATH (apt-get install xvfb xauth)";
  const fs::path shot = dir_ / "menu.png";
  // The script holds one command per line, and the stream closes with the statement, so the file
  // is complete before the game reads it.
  std::ofstream(dir_ / "shot.scn") << "set-int PrivacyPolicy 1\nload MainMenu\nframes 5\n"
                                   << "screenshot \"" << shot.string() << "\" 800x450\n";
  ASSERT_EQ(Run(kNoDisplay, "script \"" + (dir_ / "shot.scn").string() + "\""), 0) << Output();
  const auto image = engine::PngFile::Read(shot);
  ASSERT_TRUE(image) << Output();
  EXPECT_EQ(image->width, 800);
  EXPECT_GT(Colours(*image), 8);
}

}  // namespace
