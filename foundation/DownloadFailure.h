#pragma once

#include <string_view>

#include "engine/web/WebRequest.h"

namespace engine {
class Object;
}

namespace game {

// A failed download through the logging switch. No connection is normal offline, and the web
// layer says so once for the host, so that line shows only with the switch on; anything else
// (an error status, a damaged file) is a forced error line.
void LogDownloadFailure(std::string_view line, engine::WebResult result,
                        const engine::Object* context);

}  // namespace game
