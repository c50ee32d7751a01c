/*
 * Builds bare versions of the daily calendar, the timed shelf, the achievements list and the panel
 * switcher, then checks what they show before and after they are used. The calendar, shelf and
 * list get their widgets assigned before the first frame runs, since their texts are read right
 * after it. Claims pay into the Coins entry in Prefs, which is how the tests see that a prize
 * arrived.
 */
#include <gtest/gtest.h>

#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "retention/AchievementElement.h"
#include "retention/AchievementsList.h"
#include "retention/AchievementsManager.h"
#include "retention/DailyRewardPanel.h"
#include "retention/PlayCount.h"
#include "retention/TimedRewardPanel.h"
#include "support/RetentionFixture.h"

using engine::GameObject;
using engine::Prefs;

namespace {

template <class T>
T& Add(const std::string& name, GameObject* parent) {
  return GameObject::Create(name, parent).AddComponent<T>();
}

class RetentionPanelsTest : public RetentionTest {
 protected:
  // An achievements list with a row template of the widgets an element fills.
  game::AchievementsList& BuildList() {
    auto& panel = GameObject::Create("achievementsContent");
    auto& grid = GameObject::Create("achievementsGrid", &panel);
    auto& row = GameObject::Create("achievementElement", &panel);
    // The template stays inactive so that it does not appear as a row itself. The rows made from
    // it carry the record's index after the widget name, as in achievementHeader0.
    row.SetActive(false);
    auto& element = row.AddComponent<game::AchievementElement>();
    element.header = &Add<engine::Text>("achievementHeader", &row);
    element.state = &Add<engine::Text>("achievementState", &row);
    element.rewardText = &Add<engine::Text>("achievementReward", &row);
    element.icon = &Add<engine::Image>("achievementIcon", &row);
    element.progressBar = &Add<engine::Slider>("achievementProgress", &row);
    element.claimButton = &Add<engine::Button>("achievementClaim", &row).gameObject();
    // Added once the row is complete, and its two fields are set before the frame that fills the
    // list.
    auto& list = panel.AddComponent<game::AchievementsList>();
    list.prefabAchievementElement = &row;
    list.achievementsGrid = &grid;
    Frames(1);
    return list;
  }
  // Hidden objects have to be included in the walk, because the tests look up claim buttons while
  // they are inactive. If several objects share the name, the last one visited is returned.
  static GameObject& Named(const std::string& name) {
    GameObject* found = nullptr;
    engine::Engine::Current().ForEachObject(
        [&](GameObject& object) {
          if (object.name == name) found = &object;
        },
        true);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
};

TEST_F(RetentionPanelsTest, TheCalendarShowsEachDayAndLocksItsButtonOnceClaimed) {
  auto& panel = Add<game::DailyRewardPanel>("dailyRewardContent", nullptr);
  // Days count from one and the vectors from zero, so day 1 is entry 0 and day 7 is entry 6.
  for (int day = 1; day <= 7; ++day) {
    panel.prizeTexts.emplace_back(&Add<engine::Text>("dayPrize" + std::to_string(day), nullptr));
    panel.stateTexts.emplace_back(&Add<engine::Text>("dayState" + std::to_string(day), nullptr));
  }
  panel.claimButton = &Add<engine::Button>("claimDailyButton", nullptr);
  panel.nextRewardText = &Add<engine::Text>("nextRewardText", nullptr);
  Frames(1);
  EXPECT_EQ(panel.prizeTexts[0]->text, "5,000 coins");
  EXPECT_EQ(panel.stateTexts[0]->text, "TODAY");
  EXPECT_EQ(panel.nextRewardText->text, "Day 1 is ready");
  ASSERT_TRUE(panel.claimButton->interactable);

  panel.Claim();
  Frames(1);
  EXPECT_EQ(panel.stateTexts[0]->text, "CLAIMED");
  EXPECT_EQ(panel.stateTexts[1]->text, "");
  EXPECT_FALSE(panel.claimButton->interactable);
  EXPECT_EQ(panel.nextRewardText->text, "Next reward in 15:00:00");
  // The balance starts from nothing, so 5,000 is exactly one day 1 prize; paying twice would show
  // here.
  EXPECT_EQ(Prefs::GetInt("Coins"), 5000);
}

TEST_F(RetentionPanelsTest, TheShelfCountsDownAndLocksWhatIsNotReady) {
  auto& panel = Add<game::TimedRewardPanel>("timeRewardContent", nullptr);
  for (int i = 0; i < 3; ++i) {
    panel.nameTexts.emplace_back(&Add<engine::Text>("timedName" + std::to_string(i), nullptr));
    panel.countdownTexts.emplace_back(
        &Add<engine::Text>("timedCountdown" + std::to_string(i), nullptr));
    panel.claimButtons.emplace_back(
        &Add<engine::Button>("timedClaim" + std::to_string(i), nullptr));
  }
  Frames(1);
  EXPECT_EQ(panel.nameTexts[0]->text, "Coin pouch  500 COINS");
  EXPECT_EQ(panel.countdownTexts[1]->text, "READY");
  // Entry 1 has a four-hour wait, so one second after the claim its countdown stands at 03:59:59.
  // Entry 0 runs on its own timer and has to stay claimable.
  panel.Claim(1);
  Seconds(1.0);
  EXPECT_EQ(panel.countdownTexts[1]->text, "03:59:59");
  EXPECT_FALSE(panel.claimButtons[1]->interactable);
  EXPECT_TRUE(panel.claimButtons[0]->interactable);
  EXPECT_EQ(Prefs::GetInt("Coins"), 2000);
}

TEST_F(RetentionPanelsTest, TheListShowsEveryRecordAndClaimsOnceThroughItsButton) {
  auto& list = BuildList();
  ASSERT_EQ(list.achievementInstances.size(), 7u);
  EXPECT_EQ(Named("achievementHeader0").GetComponent<engine::Text>()->text, "First Blood");
  EXPECT_EQ(Named("achievementState1").GetComponent<engine::Text>()->text,
            "Destroy 25 enemy cars   locked 0/25");
  EXPECT_FALSE(Named("achievementClaim0").activeSelf());

  // The first record's target is 1, so a single kill completes it. No frame runs before the checks
  // below, which means the list has to refresh its rows within this call.
  game::CountForAchievements(game::PlayCount::Kills);
  // Held across the claim further down, so the list must update the row in place; rebuilding it
  // would leave this reference dangling.
  auto& state = *Named("achievementState0").GetComponent<engine::Text>();
  EXPECT_EQ(state.text, "Destroy 1 enemy car   unlocked 1/1");
  EXPECT_EQ(state.color, (engine::Color{0x1C / 255.0f, 0xC0 / 255.0f, 0x46 / 255.0f, 1.0f}));
  EXPECT_FLOAT_EQ(Named("achievementProgress0").GetComponent<engine::Slider>()->value(), 1.0f);
  ASSERT_TRUE(Named("achievementClaim0").activeSelf());

  ASSERT_TRUE(Named("achievementClaim0").GetComponent<engine::Button>()->Press());
  EXPECT_EQ(Prefs::GetInt("Coins"), 500);
  EXPECT_FALSE(Named("achievementClaim0").activeSelf());
  EXPECT_EQ(state.text, "Destroy 1 enemy car   claimed 1/1");
}

TEST_F(RetentionPanelsTest, TheAchievementsManagerSwapsThePanels) {
  auto& manager = Add<game::AchievementsManager>("AchievementsManager", nullptr);
  manager.achievementPanel = &GameObject::Create("achievementPanel");
  manager.timeManagerPanel = &GameObject::Create("timeManagerPanel");
  manager.mainMenuPanel = &GameObject::Create("mainMenuPanel");
  // Opening shows one panel and hides the other two; closing has to reverse all three.
  manager.OpenAchievementsPanel();
  EXPECT_TRUE(manager.achievementPanel->activeSelf());
  EXPECT_FALSE(manager.timeManagerPanel->activeSelf());
  EXPECT_FALSE(manager.mainMenuPanel->activeSelf());
  manager.CloseAchievementsPanel();
  EXPECT_FALSE(manager.achievementPanel->activeSelf());
  EXPECT_TRUE(manager.timeManagerPanel->activeSelf());
  EXPECT_TRUE(manager.mainMenuPanel->activeSelf());
  // A second one gives up its component.
  engine::Ref<game::AchievementsManager> second =
      &Add<game::AchievementsManager>("second", nullptr);
  Frames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(game::AchievementsManager::Instance(), &manager);
}

}  // namespace
