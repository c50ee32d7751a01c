#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/GameScenes.h"
#include "apps/ScreenTour.h"
#include "apps/UiCheckCommand.h"
#include "frontend/menu/SaveWarning.h"
#include "support/EngineFixture.h"
#include "support/TestNames.h"

namespace {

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
  const std::vector<std::string> found = CheckScreen(GetParam(), UiCheckSizes());
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

INSTANTIATE_TEST_SUITE_P(Tour, ScreenLayoutTest, ::testing::ValuesIn(tour::ScreenNames()),
                         [](const auto& param) { return TestName(param.param); });

}  // namespace
