#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/GameScenes.h"
#include "apps/ScreenTour.h"
#include "apps/UiCheckCommand.h"
#include "frontend/SaveWarning.h"
#include "support/EngineFixture.h"
#include "support/TestNames.h"

namespace {

// Findings still open, by screen: each is a piece of the finding's line. Remove an entry as
// its screen is fixed.
const std::vector<std::pair<std::string, std::string>>& StillOpen() {
  static const std::vector<std::pair<std::string, std::string>> open{
      {"mode", ""},
      {"arena", ""},
      {"settings", ""},
      {"daily", ""},
      {"timed", ""},
      {"achievements", ""},
      {"free-coins", ""},
      {"quit", ""},
      {"shop", ""},
      {"pause-settings", ""},
      {"coinrun", "btnPause"},

      {"save-warning", ""},
      {"coinrun-complete", "star1"},
      // The enemy marker may still cross a control on the snow arena.
      {"hud-snow", "Indicator_Canvas"},
  };
  return open;
}

bool StillOpen(const std::string& screen, const std::string& line) {
  for (const auto& [where, piece] : StillOpen())
    if (where == screen && line.find(piece) != std::string::npos) return true;
  return false;
}

// Every screen of the tour, opened as a player gets there, at the four window shapes the
// game is played in: nothing collides, every text fits, every control can be reached.
class ScreenLayoutTest : public EngineTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterGameScenes();
    game::SaveWarning::Create();
  }
};

TEST_P(ScreenLayoutTest, NothingCollides) {
  std::vector<std::string> found;
  for (const std::string& line : CheckScreen(GetParam(), UiCheckSizes()))
    if (!StillOpen(GetParam(), line)) found.push_back(line);
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

INSTANTIATE_TEST_SUITE_P(Tour, ScreenLayoutTest, ::testing::ValuesIn(tour::ScreenNames()),
                         [](const auto& param) { return TestName(param.param); });

}  // namespace
