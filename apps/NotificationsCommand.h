#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/store/PersistentStore.h"

// `notifications list`: the notifications the save holds pending, soonest first, with their due
// times (UTC). Returns 0, or 2 on bad usage with the reason in `err`.
int RunNotificationsCommand(std::unique_ptr<engine::PersistentStore> store,
                            const std::vector<std::string>& args, std::ostream& out,
                            std::ostream& err);

// One line per pending notification; a line saying so when there is none.
void PrintPendingNotifications(std::ostream& out);

// The scenario commands `notifications` (prints the list) and
// `expect notification ID DUE` (one is pending with that id and UTC due time).
void AddNotificationScenarioCommands();
