#pragma once

#include <string>

// The log's first line: the game's version, how it was built and the command line it was
// started with, so a log sent with a bug report says which game wrote it.
void KeepCommandLine(int argc, const char* const* argv);
std::string StartLine();
// "carcombat 0.1.0 (GNU 12.2.0, RelWithDebInfo)": the build a replay was made by.
std::string BuildName();
