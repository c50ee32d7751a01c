/*
 * Turns the bot lines of a balance grid into win rates, kill shares and path figures.
 * SummariseBalance feeds each line to a Tally for its mode and, except for mode 3, to a combined
 * one. Tally::Add keeps raw whole sums, and Json derives the rates at the end, so nothing is
 * averaged twice.
 */
#include "apps/BalanceSummary.h"

#include <cmath>
#include <map>

namespace {

using nlohmann::ordered_json;

// Rounds to three decimals and gives 0 for an empty whole: 2 of 3 becomes 667 / 1000 = 0.667. A
// result above 1 is possible, as in 7 path failures over 2 runs, 3.5.
double Share(long long part, long long whole) {
  return whole > 0
             ? std::round(1000.0 * static_cast<double>(part) / static_cast<double>(whole)) / 1000.0
             : 0.0;
}

// A missing or non-numeric field counts as 0, so a line without it still adds up.
long long Count(const ordered_json& line, const char* key) {
  const auto it = line.find(key);
  return it != line.end() && it->is_number() ? it->get<long long>() : 0;
}

struct Wins {
  long long runs = 0;
  long long wins = 0;
  void Add(bool won) {
    ++runs;
    wins += won ? 1 : 0;
  }
  double Rate() const { return Share(wins, runs); }
};

struct Tally {
  Wins all;
  long long errors = 0;
  long long kills = 0;
  long long bullet = 0;
  long long missile = 0;
  long long ram = 0;
  long long damage = 0;
  long long requests = 0;
  long long failures = 0;
  std::map<int, Wins> byVehicle;
  std::map<std::string, Wins> bySave;

  // A line with an error raises errors alone; it stays out of runs and so out of the win rates and
  // per-run figures.
  void Add(const ordered_json& line) {
    if (line.contains("error")) {
      ++errors;
      return;
    }
    const bool won = line.value("outcome", "") == "win";
    all.Add(won);
    byVehicle[line.value("vehicle", 0)].Add(won);
    bySave[line.value("save", "")].Add(won);
    kills += Count(line, "kills");
    const ordered_json weapons = line.value("kills_by_weapon", ordered_json::object());
    bullet += Count(weapons, "bullet");
    missile += Count(weapons, "missile");
    ram += Count(weapons, "ram");
    damage += Count(line, "damage_taken");
    requests += Count(line, "path_requests");
    failures += Count(line, "path_failures");
  }

  ordered_json Json() const {
    ordered_json vehicles = ordered_json::object();
    for (const auto& [vehicle, wins] : byVehicle) vehicles[std::to_string(vehicle)] = wins.Rate();
    ordered_json saves = ordered_json::object();
    for (const auto& [save, wins] : bySave) saves[save] = wins.Rate();
    // The share is taken of the three weapon counts, not of kills: 6 bullet, 3 missile and 1 ram
    // give 9 / 10 = 0.9. Damage per run below is a whole-number division, 250 over 4 runs giving
    // 62.
    const long long byWeapons = bullet + missile;
    return {{"runs", all.runs},
            {"errors", errors},
            {"wins", all.wins},
            {"win_rate", all.Rate()},
            {"win_rate_by_vehicle", vehicles},
            {"win_rate_by_save", saves},
            {"kills", kills},
            {"kills_by_weapon", {{"bullet", bullet}, {"missile", missile}, {"ram", ram}}},
            {"weapon_share_of_kills", Share(byWeapons, bullet + missile + ram)},
            {"damage_taken_per_run", all.runs ? damage / all.runs : 0},
            {"path_requests", requests},
            {"path_failures", failures},
            {"path_failures_per_run", Share(failures, all.runs)},
            {"path_failure_share", Share(failures, requests)}};
  }
};

}  // namespace

std::string BalanceModeName(int mode) {
  switch (mode) {
    case 0:
      return "levels";
    case 1:
      return "survival";
    case 2:
      return "free ride";
    case 3:
      return "coin run";
    default:
      return "mode " + std::to_string(mode);
  }
}

// The top-level runs is the number of lines and includes the failed ones, unlike the runs inside
// each tally.
ordered_json SummariseBalance(const std::vector<ordered_json>& runs) {
  std::map<int, Tally> byMode;
  Tally fights;  // every mode with enemies
  for (const ordered_json& line : runs) {
    const int mode = line.value("mode", 0);
    byMode[mode].Add(line);
    if (mode != 3) fights.Add(line);
  }
  ordered_json modes = ordered_json::object();
  for (const auto& [mode, tally] : byMode) modes[BalanceModeName(mode)] = tally.Json();
  return {{"runs", runs.size()}, {"fights", fights.Json()}, {"modes", modes}};
}
