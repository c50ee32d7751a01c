/*
 * Turns a play event into the text key that achievement records use and hands it to
 * AchievementsControl with the amount.
 */
#include "retention/PlayCount.h"

#include "retention/AchievementsControl.h"

namespace game {
namespace {

// These words must match the records' counts text, which AchievementsList also compares when it
// words a goal.
const char* Name(PlayCount count) {
  switch (count) {
    case PlayCount::Kills:
      return "kills";
    case PlayCount::Wins:
      return "wins";
    case PlayCount::Stunts:
      return "stunts";
    case PlayCount::PickUps:
      return "pickups";
    case PlayCount::Coins:
      return "coins";
  }
  return "";
}

}  // namespace

void CountForAchievements(PlayCount count, int amount) {
  if (AchievementsControl* control = AchievementsControl::Instance())
    control->CountPlay(Name(count), amount);
}

}  // namespace game
