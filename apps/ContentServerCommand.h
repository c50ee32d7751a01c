#pragma once

#include <iosfwd>

#include "engine/web/ContentServer.h"

// Serves the folder until the process is stopped. 0 once stopped, 1 when it cannot listen.
int RunContentServer(const engine::ContentServer::Options& options, std::ostream& out,
                     std::ostream& err);
