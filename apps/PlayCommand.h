#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "apps/GameRun.h"
#include "engine/GameObject.h"
#include "engine/store/PersistentStore.h"
#include "gameplay/level/KillsByWeapon.h"
#include "packages/ai/EnemyDriver.h"

struct PlayOptions {
  int mode = 0;
  int env = 0;
  int level = 0;
  int vehicle = 0;
  bool bot = false;
  double maxSeconds = 900.0;
  std::string record{};  // a replay file of the run, when set
};

enum class Outcome { Running, Win, Fail, Timeout };
// Win or Fail once the level's final panel is up and can be left.
Outcome FinalPanel();

// The kill count as the outcome saw it: the win panel's reward is worked out the frame the
// panel opens, a loss counts what was killed until the player's car died. Kills after that
// (wrecks still burning, enemies crashing) change neither. Follow it every frame.
struct KillTally {
  bool taken = false;
  int kills = 0;
  int target = 0;
  game::KillsByWeapon byWeapon;

  void Follow();
};

// What the run did to the cars, for tuning and for checking the self-righting: the damage
// the player's car took (health kits do not count against it), its health at the outcome, and
// the longest any car lay on its side or roof, and how often and how long the player's car
// was off the drivable ground (thrown out of the arena). Follow it every frame.
struct CarWatch {
  float damageTaken = 0.0f;
  float playerHp = 0.0f;
  float longestOnSide = 0.0f;
  int thrownOut = 0;
  float offArenaSeconds = 0.0f;

  void Follow(float frameSeconds);

 private:
  bool seenPlayer_ = false;
  bool outcomeSeen_ = false;
  float lastHp_ = 0.0f;
  bool wasOffArena_ = false;
  std::map<const void*, float> onSide_;
};

// Appends what the fight was made of to a bot line: the kills by weapon as the tally saw them,
// and the enemy drivers' path queries since `since`.
void AddFightFigures(nlohmann::ordered_json& line, const KillTally& tally, ai::PathQueries since);

// Why the options cannot be played, or empty when they can.
std::string CheckPlayOptions(const PlayOptions& play);
// Writes the selections as the menu does.
void StoreSelections(const PlayOptions& play);

// The player's controls go on their object where the run's set-up makes it.
using AddControls = std::function<void(engine::GameObject&)>;
// Sets up a headless level run before its first frame: the selections, the player's
// controls, the launch scene toward the selected mode.
void SetUpPlay(const PlayOptions& play, const AddControls& controls);
nlohmann::ordered_json Describe(const PlayOptions& play);
PlayOptions ReadPlayOptions(const nlohmann::ordered_json& described);

// Plays one level headless with the bot at the wheel and prints one JSON line with the
// outcome. Exit 0 when the run finished, 2 on bad options, 3 when it did not finish within
// maxSeconds of simulated time, 4 when the save refused a change of the run.
int RunPlay(std::unique_ptr<engine::PersistentStore> store, const RunOptions& run,
            const PlayOptions& play, std::ostream& out, std::ostream& err);
