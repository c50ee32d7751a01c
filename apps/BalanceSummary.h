#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The names the balance report gives the modes: "levels", "survival", "free ride", "coin run".
std::string BalanceModeName(int mode);

// The figures of the balance report, per mode and for the whole grid: runs, wins and the win
// rate (also by vehicle and by save), kills by weapon and the weapons' share of them, damage
// taken, and the enemy drivers' path requests and failures (per run and as a share).
nlohmann::ordered_json SummariseBalance(const std::vector<nlohmann::ordered_json>& runs);
