#include <cstdint>
#include <limits>
#include <string>

#include "OutcomeFixture.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "frontend/menu/EnvironmentSelectionUiController.h"
#include "gameplay/hud/RewardPannelController.h"
#include "persistence/PlayerPrefsHandler.h"

namespace {

constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kBottom = std::numeric_limits<std::int32_t>::min();

std::string Stored(const char* key) { return std::to_string(engine::Prefs::GetInt(key, -1)); }

// The first level's gift panel claimed; returns what the key then holds.
std::string ClaimGift(const char* key) {
  auto& panel = engine::GameObject::Create("rewardPannel");
  panel.AddComponent<game::RewardPannelController>().ClaimPannel();
  return Stored(key);
}

// The arena screen shown; returns the first arena's "won/20" label.
std::string ShowArenas() {
  auto& screen = engine::GameObject::Create("environmentSelectionPanel");
  screen.SetActive(false);
  auto& label = engine::GameObject::Create("levelsCount0", &screen).AddComponent<engine::Text>();
  auto& button =
      engine::GameObject::Create("environmentBtn1", &screen).AddComponent<engine::Button>();
  auto& controller = screen.AddComponent<game::EnvironmentSelectionUiController>();
  controller.levelsCount = {&label, &label};
  controller.environmentSelectionBtns = {&button, &button};
  screen.SetActive(true);
  return label.text;
}

// What reads the key: the gift panel's claim, the first level won, the arena screen, or the
// plain accessor.
enum class Flow { ClaimGift, WinFirstLevel, ShowArenas, MissileCount };

struct ExtremeCase {
  const char* name;
  const char* key;
  std::int32_t stored;
  Flow flow;
  std::string expected;  // what the flow shows or leaves stored
};

class ExtremeStoredValuesTest : public OutcomeTest,
                                public ::testing::WithParamInterface<ExtremeCase> {
 protected:
  std::string Run(const ExtremeCase& c) {
    switch (c.flow) {
      case Flow::ClaimGift:
        return ClaimGift(c.key);
      case Flow::WinFirstLevel:
        SelectLevel(0, 0, 1);
        Win(3);
        return Stored(c.key);
      case Flow::ShowArenas:
        return ShowArenas();
      case Flow::MissileCount:
        break;
    }
    return std::to_string(game::PlayerPrefsHandler::MissileCount());
  }
};

// A count or counter at either end of 32 bits reads as the nearest sound value, logged, and
// whatever is added to it saturates instead of wrapping.
TEST_P(ExtremeStoredValuesTest, ReadsAsTheNearestSoundValueAndSaturates) {
  const ExtremeCase& c = GetParam();
  engine::Prefs::SetInt(c.key, c.stored);
  EXPECT_EQ(Run(c), c.expected);
  EXPECT_TRUE(engine::Log::CapturedContains(
      std::string("Stored \"") + c.key + "\" = " + std::to_string(c.stored) + " is out of range"));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ExtremeStoredValuesTest,
    ::testing::Values(
        ExtremeCase{"HealthKitsAtTheTop", "healthCount", kTop, Flow::ClaimGift, "1000000000"},
        ExtremeCase{"NitrousAtTheTop", "NosCount", kTop, Flow::ClaimGift, "1000000000"},
        ExtremeCase{"BulletsAtTheBottom", "bulletCount", kBottom, Flow::ClaimGift, "200"},
        ExtremeCase{"MissilesAtTheBottom", "missileCount", kBottom, Flow::MissileCount, "0"},
        ExtremeCase{"LevelsCompletedAtTheTop", "LevelsCompleted", kTop, Flow::WinFirstLevel,
                    "1000000000"},
        ExtremeCase{"UnlockCounterAtTheBottom", "UnlockLevelWRTEnv0", kBottom, Flow::ShowArenas,
                    "0/20"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
