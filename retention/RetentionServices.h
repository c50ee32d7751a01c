#pragma once

namespace game {

// The retention objects that outlive the menu: the features facade with the achievements,
// the daily calendar and the timed shelf, and the notification manager with its service and
// the reminder caller, plus their overlay (unlock pop-up, notification toast). Made in the
// scene being built; the menu scene makes them at every start.
void AddRetentionServices();

}  // namespace game
