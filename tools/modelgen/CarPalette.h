#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace modelgen::palette {

// The colours the cars are made of; "Paint" is white so the renderer's colour shows as it is.
inline constexpr glm::vec4 kPaint{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kGlass{0.16f, 0.22f, 0.3f, 1.0f};
inline constexpr glm::vec4 kTrim{0.16f, 0.16f, 0.17f, 1.0f};
inline constexpr glm::vec4 kMetal{0.35f, 0.36f, 0.38f, 1.0f};

}  // namespace modelgen::palette
