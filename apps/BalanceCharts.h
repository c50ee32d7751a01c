#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Draws the balance report's pictures (PNG, with cairo) from the runs' bot lines into `dir`:
// a win-rate heat map per arena (levels and the other modes by vehicle, fresh and progressed
// saves side by side), damage taken, kills by weapon, time to finish and coins earned against
// the cars' prices. Returns the files written; empty when none could be.
std::vector<std::string> DrawBalanceCharts(const std::vector<nlohmann::ordered_json>& runs,
                                           const std::filesystem::path& dir);
