#pragma once

namespace game {

// What play does that achievements count.
enum class PlayCount { Kills, Wins, Stunts, PickUps, Coins };

// The one call gameplay makes where it happens, e.g. CountForAchievements(PlayCount::Kills).
// Coins count what play earned; nothing happens without achievements loaded.
void CountForAchievements(PlayCount count, int amount = 1);

}  // namespace game
