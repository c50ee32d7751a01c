#pragma once

namespace engine {

// The face every text of the window is drawn in, and measured with.
inline constexpr const char* kUiFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace engine
