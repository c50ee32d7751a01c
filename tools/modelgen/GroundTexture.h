#pragma once

#include "engine/render/PngFile.h"

namespace modelgen {

enum class GroundKind { Sand, Dirt, Snow, Asphalt };

// A tiling light-grey pattern of Perlin noise that the arena's ground colour tints.
engine::RgbaImage GroundTexture(GroundKind kind);

}  // namespace modelgen
