#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

#include "engine/replay/ReplayFile.h"

struct ViewerOptions {
  // Shoot the `frames`th drawn frame (each 1/60 s of play at 1x) and stop.
  std::optional<std::filesystem::path> screenshot;
  int frames = 120;
};

// Plays a replay in the window. Space pauses and goes on, . (or the right arrow while paused)
// steps one frame, + and - change the speed (0.25x to 8x), C switches between the follow
// camera (the run's own) and a free one (W A S D, R and F to move, the mouse held down to
// turn), the left and right arrows jump 5 s back and on, 0 to 9 to a tenth of the run, Home
// to the start, a click on the timeline to that moment. Going back runs the replay again
// from the start. Every state check is made as it is played; drawing only reads the state.
// Exit 0 when the window closes (or the picture is written) with every check held so far, 1
// when one did not, kNoDisplay without a window.
int WatchReplay(const engine::Replay& replay, const ViewerOptions& options, std::ostream& err);
