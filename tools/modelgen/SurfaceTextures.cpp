/*
 * Generates greyscale surface textures with matching normal maps, and an index telling which model
 * uses which surface. Each pattern is a plain function from a point to a height and a brightness.
 * Make samples it over a square grid, turns brightness into the albedo image and differences in
 * height into the normal image. WriteSurfaces saves the images first and the index last. The
 * surface names link the pattern table, the image files and the index, so they must agree.
 */
#include "tools/modelgen/SurfaceTextures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/render/Noise.h"
#include "engine/render/SurfaceLibrary.h"

namespace modelgen {
namespace {

constexpr int kSize = 256;
constexpr float kTau = 6.2831853f;

using engine::TilingFractal;
using engine::TilingNoise;

// A surface's relief (0..1, higher stands out) and brightness at (u, v) in 0..1.
struct Texel {
  // Patterns may stray outside 0..1. Brightness is clamped when it becomes a byte, and height is
  // used only in differences, so its overall level does not matter.
  float height;
  float shade;
};
using Pattern = std::function<Texel(float u, float v)>;

float Smooth(float edge0, float edge1, float x) {
  // Eases from 0 at edge0 to 1 at edge1, with no kink at the ends. The edges must differ, or this
  // divides by zero. Halfway between them t is 0.5 and the result is 0.5.
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Thin dark lines where a noise field crosses zero.
float Cracks(float u, float v, int cells, float width) {
  // Gives 1 on the zero line and 0 once the noise is width or more from it. With a width of 0.04,
  // noise of 0.02 gives 0.5.
  return 1.0f - Smooth(0.0f, width, std::abs(TilingNoise(u, v, cells, 0.37f)));
}

// Rows of blocks, every other row shifted by half: distance to the nearest joint (0..0.5)
// and which block it is.
struct Block {
  float joint;
  float id;
};
Block Blocks(float u, float v, int rows, int columns) {
  const float row = std::floor(v * rows);
  // Shifting odd rows gives the brick bond. An even number of rows is needed for the shift to
  // continue when the texture repeats in v.
  const float x = u * columns + (static_cast<int>(row) % 2 ? 0.5f : 0.0f);
  const float fu = x - std::floor(x), fv = v * rows - row;
  // Vertical distances are scaled by columns / rows, so joints are equally thick both ways. For u
  // = v = 0.3 with 4 rows and 2 columns, the row is 1, fu is 0.1 and fv is 0.2, which scales to
  // 0.1, so the joint is 0.1.
  const float joint = std::min({fu, 1.0f - fu, (fv)*columns / rows, (1.0f - fv) * columns / rows});
  const float id = std::fmod(std::floor(x) * 7.31f + row * 3.17f, 1.0f);
  return {joint, id};
}

Texel Sand(float u, float v) {
  const float bend = TilingFractal(u, v, 2, 2) * 3.0f;
  // A whole number of waves, ten, lets the ripples meet when the texture repeats in v. The bend
  // moves them along v by whole wavelengths, so they wander.
  const float ripple = std::sin((v * 10.0f + bend) * kTau) * 0.5f + 0.5f;
  const float grain = TilingFractal(u, v, 32, 2);
  return {ripple * 0.45f + grain * 0.15f, 0.9f + 0.05f * ripple + 0.05f * grain};
}

Texel Asphalt(float u, float v) {
  const float grain = TilingFractal(u, v, 64, 2);
  const float patch = TilingFractal(u, v, 3, 2);
  // Oil starts where the noise passes 0.25 and is full at 0.45. It darkens the surface but is left
  // out of the height, so stains stay flat.
  const float oil = Smooth(0.25f, 0.45f, TilingFractal(u, v, 4, 3));
  return {0.5f + grain * 0.35f, 0.84f + 0.1f * grain + 0.08f * patch - 0.18f * oil};
}

Texel Snow(float u, float v) {
  const float drift = TilingFractal(u, v, 3, 3);
  const float crust = TilingFractal(u, v, 24, 2);
  // Drifts show mostly through relief, weighted 0.6, while brightness hardly varies from 0.94.
  return {0.5f + drift * 0.6f + crust * 0.1f, 0.94f + 0.04f * drift + 0.02f * crust};
}

Texel Moss(float u, float v) {
  const float clumps = TilingFractal(u, v, 6, 4);
  const float blades = TilingFractal(u, v, 48, 2);
  return {0.5f + clumps * 0.5f + blades * 0.2f, 0.8f + 0.22f * clumps + 0.06f * blades};
}

Texel Sandstone(float u, float v) {
  // Six bands, bent far less than the ripples in Sand, so the layers stay nearly level.
  const float strata = std::sin((v * 6.0f + TilingFractal(u, v, 3, 2) * 0.6f) * kTau);
  const float grain = TilingFractal(u, v, 32, 2);
  return {0.5f + strata * 0.3f + grain * 0.15f, 0.86f + 0.08f * strata + 0.05f * grain};
}

Texel Concrete(float u, float v) {
  const float fu = std::fmod(u * 2.0f, 1.0f), fv = std::fmod(v * 2.0f, 1.0f);
  // Four slabs, two each way. A seam fades out within 0.015 of a slab, about two texels of its
  // 128, and is both sunken and dark.
  const float seam = 1.0f - Smooth(0.0f, 0.015f, std::min({fu, 1.0f - fu, fv, 1.0f - fv}));
  const float speckle = TilingFractal(u, v, 64, 2);
  const float stain = TilingFractal(u, v, 3, 3);
  return {0.6f + speckle * 0.15f - seam * 0.5f,
          0.88f + 0.05f * speckle + 0.06f * stain - 0.25f * seam};
}

Texel Ice(float u, float v) {
  const float crack = Cracks(u, v, 4, 0.02f);
  const float frost = TilingFractal(u, v, 16, 3);
  // The crack term lowers both height and brightness, so the lines look cut into the ice.
  return {0.6f + frost * 0.15f - crack * 0.4f, 0.92f + 0.05f * frost - 0.15f * crack};
}

Texel Stone(float u, float v) {
  const Block block = Blocks(u, v, 4, 2);
  // Mortar reaches 0.04 of a block's width from the joint, about five texels on a block 128 wide.
  const float mortar = 1.0f - Smooth(0.0f, 0.04f, block.joint);
  const float rough = TilingFractal(u, v, 24, 3);
  return {0.7f + rough * 0.15f - mortar * 0.6f,
          0.8f + 0.12f * block.id + 0.06f * rough - 0.3f * mortar};
}

Texel Wood(float u, float v) {
  // Plank numbers run from 0 to 3, as u stays below 1. They also vary the brightness: the
  // remainders 0, 0.37, 0.74 and 0.11 are each scaled by 0.06.
  const float plank = std::floor(u * 4.0f);
  const float fu = u * 4.0f - plank;
  const float gap = 1.0f - Smooth(0.0f, 0.04f, std::min(fu, 1.0f - fu));
  const float grain = std::sin((u * 40.0f + TilingFractal(u, v, 4, 3) * 2.0f + plank) * kTau);
  const float knots = TilingFractal(u, v, 8, 2);
  return {
      0.6f + grain * 0.1f - gap * 0.6f,
      0.82f + 0.06f * grain + 0.08f * knots + 0.06f * std::fmod(plank * 0.37f, 1.0f) - 0.35f * gap};
}

Texel SteelPlate(float u, float v) {
  // Diamond tread in a grid of eight.
  const float a = std::fmod((u + v) * 8.0f, 1.0f), b = std::fmod((u - v + 1.0f) * 8.0f, 1.0f);
  // The bar is narrow across one diagonal and long along the other, which makes the lozenge. The
  // added 1 in b keeps its argument positive: at u = 0.1 and v = 0.9 it gives 0.6, where fmod
  // alone would give -0.4.
  const float tread = Smooth(0.35f, 0.5f, 0.5f - std::abs(a - 0.5f)) *
                      Smooth(0.1f, 0.3f, 0.5f - std::abs(b - 0.5f));
  const float wear = TilingFractal(u, v, 6, 3);
  return {0.3f + tread * 0.5f, 0.8f + 0.1f * tread + 0.1f * wear};
}

Texel Rock(float u, float v) {
  const float relief = TilingFractal(u, v, 4, 5);
  const float crack = Cracks(u, v, 6, 0.04f);
  return {0.5f + relief * 0.5f - crack * 0.3f, 0.82f + 0.14f * relief - 0.2f * crack};
}

Texel Corrugated(float u, float v) {
  const float rib = std::sin(u * 24.0f * kTau) * 0.5f + 0.5f;
  // Rust only darkens; the ribs alone shape the relief.
  const float rust = Smooth(0.1f, 0.4f, TilingFractal(u, v, 5, 4));
  return {rib * 0.8f, 0.86f + 0.06f * rib - 0.2f * rust};
}

const std::map<std::string, Pattern>& Patterns() {
  // The keys become file names and are what SurfaceOfModel refers to, so a surface used there
  // needs a row here.
  static const std::map<std::string, Pattern> patterns = {{"sand", Sand},
                                                          {"asphalt", Asphalt},
                                                          {"snow", Snow},
                                                          {"moss", Moss},
                                                          {"sandstone", Sandstone},
                                                          {"concrete", Concrete},
                                                          {"ice", Ice},
                                                          {"stone", Stone},
                                                          {"wood", Wood},
                                                          {"steelplate", SteelPlate},
                                                          {"rock", Rock},
                                                          {"corrugated", Corrugated}};
  return patterns;
}

std::uint8_t Byte(float value) {
  // Clamped first, since a value past 255 would wrap in the cast. Halves round up, so 0.5 becomes
  // 128.
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

Surface Make(const std::string& name, const Pattern& pattern) {
  // All texels are computed before any normal, because a normal needs the neighbours on each side.
  std::vector<Texel> texels(static_cast<std::size_t>(kSize) * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      texels[static_cast<std::size_t>(y * kSize + x)] =
          pattern(static_cast<float>(x) / kSize, static_cast<float>(y) / kSize);
  const auto at = [&](int x, int y) {
    // Neighbours wrap round the edges, so normals match across the repeat. Adding kSize first is
    // needed because -1 % 256 is -1 in C++; this way it becomes 255.
    return texels[static_cast<std::size_t>(((y + kSize) % kSize) * kSize + (x + kSize) % kSize)];
  };
  Surface surface{name, {kSize, kSize, {}}, {kSize, kSize, {}}};
  surface.albedo.rgba.reserve(texels.size() * 4);
  surface.normal.rgba.reserve(texels.size() * 4);
  constexpr float kRelief = 6.0f;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const Texel t = at(x, y);
      const float u = static_cast<float>(x) / kSize, v = static_cast<float>(y) / kSize;
      // Broad noise, moved from around zero to around 0.5, goes into the albedo's alpha channel,
      // which therefore does not mean opacity.
      const float macro = 0.5f + 0.5f * TilingFractal(u, v, 2, 3);
      const std::uint8_t shade = Byte(t.shade);
      surface.albedo.rgba.insert(surface.albedo.rgba.end(), {shade, shade, shade, Byte(macro)});
      // The slope is the height before minus the height after, so the normal leans away from
      // rising ground. Heights of 0.5 on the left and 0.6 on the right give (-0.6, 0, 1), stored
      // as 62, 128, 237; flat ground is stored as 128, 128, 255.
      const glm::vec3 n =
          glm::normalize(glm::vec3((at(x - 1, y).height - at(x + 1, y).height) * kRelief,
                                   (at(x, y - 1).height - at(x, y + 1).height) * kRelief, 1.0f));
      surface.normal.rgba.insert(
          surface.normal.rgba.end(),
          {Byte(n.x * 0.5f + 0.5f), Byte(n.y * 0.5f + 0.5f), Byte(n.z * 0.5f + 0.5f), 255});
    }
  return surface;
}

}  // namespace

std::vector<Surface> AllSurfaces() {
  std::vector<Surface> surfaces;
  for (const auto& [name, pattern] : Patterns()) surfaces.push_back(Make(name, pattern));
  return surfaces;
}

const std::map<std::string, SurfaceUse>& SurfaceOfModel() {
  // Several models share one surface at different scales, such as "stone" at 2 to 5 metres. Models
  // without a row are left out of the index.
  static const std::map<std::string, SurfaceUse> uses = {
      {"Ground_Sand", {"sand", 7.0f}},
      {"Ground_Asphalt", {"asphalt", 6.0f}},
      {"Ground_Snow", {"snow", 8.0f}},
      {"Ground_Moss", {"moss", 6.0f}},
      {"Wall_Sandstone", {"sandstone", 5.0f}},
      {"Wall_Concrete", {"concrete", 4.0f}},
      {"Wall_Ice", {"ice", 5.0f}},
      {"Wall_Temple", {"stone", 4.0f}},
      {"Ramp_Wood", {"wood", 3.0f}},
      {"Ramp_Steel", {"steelplate", 2.0f}},
      {"Ramp_Stone", {"stone", 3.0f}},
      {"Ramp_Ice", {"ice", 4.0f}},
      {"Rock_Desert", {"rock", 4.0f}},
      {"Container", {"corrugated", 3.0f}},
      {"Crate", {"wood", 1.5f}},
      {"Pillar_Stone", {"stone", 2.5f}},
      {"Idol", {"stone", 2.0f}},
      {"IceBlock", {"ice", 3.0f}},
      {"Cube", {"concrete", 4.0f}},
      {"Mesa", {"sandstone", 9.0f}},
      {"Warehouse", {"corrugated", 4.0f}},
      {"Mountain", {"rock", 14.0f}},
      {"Cabin", {"wood", 2.0f}},
      {"Temple", {"stone", 5.0f}},
      {"FuelTank", {"concrete", 5.0f}},
  };
  return uses;
}

bool WriteSurfaces(const std::filesystem::path& folder) {
  // This overload throws when the folder cannot be made, so that failure does not come back as
  // false.
  std::filesystem::create_directories(folder);
  for (const Surface& surface : AllSurfaces())
    for (const auto& [file, image] :
         {std::pair{engine::SurfaceLibrary::AlbedoFile(folder, surface.name), &surface.albedo},
          std::pair{engine::SurfaceLibrary::NormalFile(folder, surface.name), &surface.normal}})
      if (!engine::PngFile::Write(file, image->width, image->height, image->rgba)) {
        // Stops at the first image that fails. Images already written stay, and the index is not
        // touched.
        std::cerr << "modelgen: cannot write " << file << "\n";
        return false;
      }
  // Keys are kept sorted, so the same table always gives the same file.
  nlohmann::json index = nlohmann::json::object();
  for (const auto& [model, use] : SurfaceOfModel())
    index[model] = {{"surface", use.surface}, {"metres", use.metres}};
  std::ofstream(folder / "index.json") << index.dump(2) << "\n";
  return true;
}

}  // namespace modelgen
