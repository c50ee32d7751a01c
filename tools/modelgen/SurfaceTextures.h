#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/render/PngFile.h"

namespace modelgen {

// A material's pictures, made from tiling Perlin noise: a light base colour that the piece's
// own colour tints (its alpha a second, slower pattern the renderer mixes in so the repeat
// does not show) and a normal map of its relief.
struct Surface {
  std::string name;
  engine::RgbaImage albedo;
  engine::RgbaImage normal;
};

// Which surface a model is textured with, and how many metres one repeat spans.
struct SurfaceUse {
  std::string surface;
  float metres;
};

std::vector<Surface> AllSurfaces();
const std::map<std::string, SurfaceUse>& SurfaceOfModel();

// Every surface's two pictures and the index of which model uses which, into `folder`, as
// engine::SurfaceLibrary reads them. False, with the reason on stderr, when one cannot be
// written.
bool WriteSurfaces(const std::filesystem::path& folder);

}  // namespace modelgen
