/*
 * Turns the quality level of QualitySettings into one of four constant entries, clamping it first,
 * so that level -1 gives the first entry and 7 the last instead of reading outside the table.
 */
#include "engine/render/RenderQuality.h"

#include <algorithm>
#include <array>

#include "engine/platform/Application.h"

namespace engine {
namespace {

// Low, Medium, High, Ultra.
constexpr std::array<RenderQuality, 4> kLevels = {{
    {1024, 0.4f, 220.0f, 1, false},
    {1536, 0.7f, 380.0f, 4, true},
    {2048, 1.0f, 600.0f, 4, true},
    {2048, 1.0f, 900.0f, 8, true},
}};

}  // namespace

const RenderQuality& RenderQuality::Current() { return Of(QualitySettings::GetQualityLevel()); }

const RenderQuality& RenderQuality::Of(int level) {
  return kLevels[static_cast<std::size_t>(
      std::clamp(level, 0, static_cast<int>(kLevels.size()) - 1))];
}

}  // namespace engine
