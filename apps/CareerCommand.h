#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "apps/GameRun.h"
#include "engine/GameObject.h"
#include "engine/store/PersistentStore.h"

struct CareerOptions {
  int levels = 5;
  // A level still running after this many simulated seconds is given up through the pause
  // panel, and the career goes on.
  double maxSecondsPerLevel = 300.0;
  // Where a line per screen reached goes (the demo); null for none.
  std::ostream* progress = nullptr;
  std::string record{};  // a replay file of the whole career, when set
};

// Sets up a career before its first frame: the player's controls, the menu.
void SetUpCareer(const std::function<void(engine::GameObject&)>& controls);

// Plays a career headless through the real menu buttons: accepts the policy, buys
// ammunition when it runs low and a better vehicle when the coins allow, walks title, mode,
// arena, garage and level grid, lets the bot play, and comes back to the menu. Prints one
// JSON line per level and a last one with the totals. Exit 0 when every level finished, 3
// when a screen did not come up in time, 4 (after the level's line) once the save refused a
// change.
int RunCareer(std::unique_ptr<engine::PersistentStore> store, const RunOptions& run,
              const CareerOptions& career, std::ostream& out, std::ostream& err);
