/*
 * Sorts failed downloads by result alone: ConnectionError takes the unforced Log call, and every
 * other value becomes a forced error.
 */
#include "foundation/DownloadFailure.h"

#include "foundation/GameDebugExtensions.h"

namespace game {

void LogDownloadFailure(std::string_view line, engine::WebResult result,
                        const engine::Object* context) {
  if (result == engine::WebResult::ConnectionError)
    GameDebugExtensions::Log(line, context);
  else
    GameDebugExtensions::LogError(line, context, true);
}

}  // namespace game
