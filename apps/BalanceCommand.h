#pragma once

#include <filesystem>
#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// The grid `carcombat balance` plays: every mode, arena, level, vehicle and seed listed, each
// on a fresh and on a progressed save.
struct BalanceOptions {
  int runs = 2;  // seeds per cell: 1..runs
  int jobs = 0;  // runs at once; 0: one per core
  std::filesystem::path out;
  double maxSeconds = 300.0;  // simulated seconds a run may take
  std::vector<int> modes{0, 1, 2, 3};
  std::vector<int> arenas{0, 1, 2, 3};
  std::vector<int> levels{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 19};  // the levels mode's only
  std::vector<int> vehicles{0, 5, 10, 15, 20, 25};
};

// One run of the grid: what `play --bot` is told and on which save.
struct BalanceRun {
  int mode = 0;
  int env = 0;
  int level = 0;
  int vehicle = 0;
  int seed = 1;
  bool progressed = false;
};

std::vector<BalanceRun> BalanceGrid(const BalanceOptions& options);

// What a save holds after a stretch of career: every level open, coins, and the shop's
// bundles bought a few times. The fresh save is empty.
void WriteProgressedSave(const std::filesystem::path& dataDir);

// Plays the grid with `carcombat` (the binary at `self`) in parallel, each run in a throwaway
// folder of its own, and writes into options.out: runs.json (every run's bot line with its
// save kind, or why it gave none), summary.json and the pictures. Prints the summary. Exit 0,
// 1 when the folder cannot be written, 2 on bad options.
int RunBalance(const std::filesystem::path& self, const BalanceOptions& options, std::ostream& out,
               std::ostream& err);
