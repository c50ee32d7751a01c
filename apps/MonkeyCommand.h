#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "apps/GameRun.h"
#include "engine/store/PersistentStore.h"

struct MonkeyOptions {
  double seconds = 600.0;  // simulated seconds to play
};

// Plays the game headless at random from the first scene on: presses interactable buttons,
// types into fields, drives, fires and pauses, and after every step checks what must always
// hold (coins and counts never negative, unlock counters within range, no loading screen
// for more than 10 s, no exception). Prints a JSON summary; exit 0 when everything held, 1 at
// the first broken rule (the line names the seed and the step).
int RunMonkey(std::unique_ptr<engine::PersistentStore> store, const RunOptions& run,
              const MonkeyOptions& monkey, std::ostream& out);
