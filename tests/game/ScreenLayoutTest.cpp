#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "apps/GameScenes.h"
#include "apps/ScreenTour.h"
#include "apps/UiCheckCommand.h"
#include "engine/Log.h"
#include "engine/Translation.h"
#include "frontend/menu/SaveWarning.h"
#include "support/EngineFixture.h"
#include "support/TestNames.h"

namespace {

// English and every catalogue po/LINGUAS ships.
std::vector<std::string> Languages() {
  std::vector<std::string> languages{"en"};
  std::ifstream list(std::filesystem::path(CARCOMBAT_FIXTURES_DIR) / ".." / ".." / "po" /
                     "LINGUAS");
  for (std::string line; std::getline(list, line);)
    if (!line.empty() && line[0] != '#') languages.push_back(line);
  return languages;
}

// Every screen of the tour, opened as a player gets there, in every language at the four
// window shapes the game is played in: nothing collides, every text fits, every control can
// be reached, and every text shown has its translation.
class ScreenLayoutTest
    : public EngineTest,
      public ::testing::WithParamInterface<std::tuple<std::string, std::string>> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_EQ(engine::Translation::Use(Language()), Language());
    RegisterGameScenes();
    game::SaveWarning::Create();
  }
  const std::string& Screen() const { return std::get<0>(GetParam()); }
  const std::string& Language() const { return std::get<1>(GetParam()); }
};

TEST_P(ScreenLayoutTest, NothingCollides) {
  const std::vector<std::string> found = CheckScreen(Screen(), UiCheckSizes());
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
  for (const engine::LogLine& line : engine::Log::Captured())
    EXPECT_EQ(line.message.find("; showing English"), std::string::npos) << line.message;
}

INSTANTIATE_TEST_SUITE_P(Tour, ScreenLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(tour::ScreenNames()),
                                            ::testing::ValuesIn(Languages())),
                         [](const auto& param) {
                           return TestName(std::get<0>(param.param), "_", std::get<1>(param.param));
                         });

}  // namespace
