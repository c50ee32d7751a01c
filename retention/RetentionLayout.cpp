/*
 * Builds the retention panels from a UI layout: each function adds a component to the requested
 * object and binds its widgets by name. Lookups are given that object as their scope, so names
 * need to be distinct only inside it. The numbered widgets are stored in order, because the panels
 * later find them by position.
 */
#include "retention/RetentionLayout.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "packages/rewards/DailyRewards.h"
#include "retention/AchievementElement.h"
#include "retention/AchievementsList.h"
#include "retention/DailyRewardPanel.h"
#include "retention/TimedRewardPanel.h"

namespace game {
namespace {

// The number follows the name directly: "dayPrize" and 3 give "dayPrize3".
std::string Numbered(const char* name, int index) { return name + std::to_string(index); }

template <class T>
engine::Ref<T> Widget(const UiLayout& layout, const std::string& name,
                      const engine::GameObject* within) {
  // The result is stored unchecked by the callers; the daily panel and the achievements list test
  // their references before use.
  return layout.FindComponent<T>(name, within);
}

}  // namespace

void RetentionLayout::AttachDailyRewardPanel(const UiLayout& layout,
                                             const UiLayout::Request& request) {
  auto& panel = request.object->AddComponent<DailyRewardPanel>();
  // Layout names count days from 1, and pushing them in order puts day 1 in slot 0, where
  // DailyRewardPanel looks for it.
  for (int day = 1; day <= rewards::DailyRewards::kDays; ++day) {
    // An entry is pushed whatever the lookup returns, so one absent label doesn't shift the days
    // after it.
    panel.prizeTexts.push_back(
        Widget<engine::Text>(layout, Numbered("dayPrize", day), request.object));
    panel.stateTexts.push_back(
        Widget<engine::Text>(layout, Numbered("dayState", day), request.object));
  }
  panel.claimButton = Widget<engine::Button>(layout, "claimDailyButton", request.object);
  panel.nextRewardText = Widget<engine::Text>(layout, "nextRewardText", request.object);
}

void RetentionLayout::AttachTimedRewardPanel(const UiLayout& layout,
                                             const UiLayout::Request& request) {
  auto& panel = request.object->AddComponent<TimedRewardPanel>();
  // The layout can set the number of rows and gets 3 otherwise; a count of zero or less leaves the
  // panel's lists empty.
  const int rows = request.settings.Integer("rows", 3);
  // Rows count from 0 here, unlike the days above, so the first row needs "timedName0",
  // "timedCountdown0" and "timedClaim0".
  for (int i = 0; i < rows; ++i) {
    panel.nameTexts.push_back(
        Widget<engine::Text>(layout, Numbered("timedName", i), request.object));
    panel.countdownTexts.push_back(
        Widget<engine::Text>(layout, Numbered("timedCountdown", i), request.object));
    panel.claimButtons.push_back(
        Widget<engine::Button>(layout, Numbered("timedClaim", i), request.object));
  }
}

void RetentionLayout::AttachAchievementsList(const UiLayout& layout,
                                             const UiLayout::Request& request) {
  auto& list = request.object->AddComponent<AchievementsList>();
  // This is the row that AchievementsList clones. If it isn't found, the list's Start gives up and
  // shows no rows.
  list.prefabAchievementElement = layout.Find("achievementElement", request.object);
  list.achievementsGrid = layout.Find("achievementsGrid", request.object);
  // The component's own height is the fallback, so a layout without the setting keeps the default
  // of 120.
  list.rowHeight = request.settings.Number("rowHeight", list.rowHeight);
}

void RetentionLayout::AttachAchievementElement(const UiLayout& layout,
                                               const UiLayout::Request& request) {
  // Start looks for this component on each cloned row and can't fill a row that lacks it.
  auto& element = request.object->AddComponent<AchievementElement>();
  const engine::GameObject* row = request.object;
  // Names are looked up without a number, so this binding fits the template; the list adds each
  // row's position to the names in its copies.
  element.header = Widget<engine::Text>(layout, "achievementHeader", row);
  element.state = Widget<engine::Text>(layout, "achievementState", row);
  element.rewardText = Widget<engine::Text>(layout, "achievementReward", row);
  element.icon = Widget<engine::Image>(layout, "achievementIcon", row);
  element.progressBar = Widget<engine::Slider>(layout, "achievementProgress", row);
  // Bound as a whole object rather than a Button component, because the list shows and hides it
  // with SetActive.
  element.claimButton = layout.Find("achievementClaim", row);
}

}  // namespace game
