/*
 * Splits a duration into zero-padded clock fields, so 3725 seconds reads 01:02:05 and 90000
 * seconds reads 25:00:00.
 */
#include "packages/rewards/RewardsClockText.h"

#include <cstdio>

namespace rewards {

std::string CountdownText(std::chrono::seconds remaining) {
  const long long total = remaining.count() > 0 ? remaining.count() : 0;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                total % 60);
  return buffer;
}

}  // namespace rewards
