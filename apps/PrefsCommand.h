#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/store/PersistentStore.h"

// The `prefs` tool for looking at and fixing up a save file by hand. `args` is one of:
//   list | get KEY | set-int KEY N | set-float KEY X | set-string KEY S | delete KEY
// Returns 0 on success and 2 on bad usage; the reason goes to `err`.
int RunPrefsCommand(engine::PersistentStore& store, const std::vector<std::string>& args,
                    std::ostream& out, std::ostream& err);
