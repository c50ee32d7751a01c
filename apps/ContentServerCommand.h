#pragma once

#include <iosfwd>

#include "engine/web/ContentServer.h"

// Serves the folder until the process is stopped, printing a line per analytics upload. 0 once
// stopped, 1 when it cannot listen.
int RunContentServer(engine::ContentServer::Options options, std::ostream& out, std::ostream& err);
