#pragma once

#include "ui/UiLayout.h"

namespace game {

// Attachers for the retention panels a menu layout asks for ("component": {"type": ...}):
// the calendar, the timed shelf and the achievements list with its row template.
class RetentionLayout {
 public:
  static void AttachDailyRewardPanel(const UiLayout& layout, const UiLayout::Request& request);
  static void AttachTimedRewardPanel(const UiLayout& layout, const UiLayout::Request& request);
  static void AttachAchievementsList(const UiLayout& layout, const UiLayout::Request& request);
  static void AttachAchievementElement(const UiLayout& layout, const UiLayout::Request& request);
};

}  // namespace game
