#include "engine/render/RenderQuality.h"

#include <algorithm>
#include <array>

#include "engine/Application.h"

namespace engine {
namespace {

// Low, Medium, High, Ultra.
constexpr std::array<RenderQuality, 4> kLevels = {{
    {220.0f, 2},
    {380.0f, 4},
    {600.0f, 8},
    {900.0f, 8},
}};

}  // namespace

const RenderQuality& RenderQuality::Current() { return Of(QualitySettings::GetQualityLevel()); }

const RenderQuality& RenderQuality::Of(int level) {
  return kLevels[static_cast<std::size_t>(
      std::clamp(level, 0, static_cast<int>(kLevels.size()) - 1))];
}

}  // namespace engine
