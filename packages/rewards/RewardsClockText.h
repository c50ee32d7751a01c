#pragma once

#include <chrono>
#include <string>

namespace rewards {

// "HH:MM:SS" (hours may run past 24); negative durations read as 00:00:00.
std::string CountdownText(std::chrono::seconds remaining);

}  // namespace rewards
