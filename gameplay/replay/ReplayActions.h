#pragma once

namespace game {

// How a replay does again what the player did to the game (the controller's buttons, the
// panels the bot answers, the driving input), and what of the game a replay's state checks
// cover besides bodies: health, ammunition, nitrous, the run's counters.
void RegisterReplayActions();
void AddReplayStateSources();

}  // namespace game
