/*
 * Finds and uploads the surface textures for models on first use. The constructor reads the index
 * into uses_; ForModel then goes from model to surface to textures, filling loaded_ and textures_
 * as it goes. Failures are remembered there too, so a bad surface costs one attempt.
 */
#include "engine/render/SurfaceLibrary.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/model/ModelLibrary.h"
#include "engine/render/GpuModel.h"
#include "engine/render/PngFile.h"

namespace engine {
namespace {

GLuint UploadRepeating(const RgbaImage& image, std::size_t& bytes) {
  // A full mipmap chain adds 1/4 + 1/16 + ..., about a third: a 512 x 512 picture of 1,048,576
  // bytes counts as 1,398,101.
  bytes += image.rgba.size() * 4 / 3;  // with its mipmaps
  return UploadRepeatingTexture(image);
}

}  // namespace

SurfaceLibrary::SurfaceLibrary(std::filesystem::path folder)
    : folder_(folder.empty() ? ModelLibrary::Directory() / "surfaces" : std::move(folder)) {
  std::ifstream in(folder_ / "index.json");
  // With exceptions turned off, a missing or malformed file gives a discarded value, which the
  // is_object test below catches.
  const nlohmann::json index = nlohmann::json::parse(in, nullptr, false);
  if (!index.is_object()) {
    Log::Warning("No surface index in " + folder_.string() + ": pieces are drawn untextured");
    return;
  }
  for (const auto& [model, use] : index.items())
    if (use.is_object() && use.value("surface", nlohmann::json()).is_string())
      uses_[model] = {use["surface"].get<std::string>(), use.value("metres", 4.0f)};
}

SurfaceLibrary::~SurfaceLibrary() {
  // Goes through textures_ rather than loaded_, where models sharing a surface repeat the same
  // names. Name 0, left by a failed upload, is ignored by OpenGL.
  for (const auto& [surface, textures] : textures_) {
    glDeleteTextures(1, &textures.first);
    glDeleteTextures(1, &textures.second);
  }
}

std::filesystem::path SurfaceLibrary::AlbedoFile(const std::filesystem::path& folder,
                                                 const std::string& surface) {
  return folder / (surface + ".png");
}

std::filesystem::path SurfaceLibrary::NormalFile(const std::filesystem::path& folder,
                                                 const std::string& surface) {
  return folder / (surface + "_normal.png");
}

// The returned pointer stays valid for the library's life, since map nodes do not move and nothing
// is erased.
const SurfaceLibrary::Surface* SurfaceLibrary::ForModel(const std::string& model) {
  auto found = loaded_.find(model);
  if (found == loaded_.end()) {
    const auto use = uses_.find(model);
    if (use == uses_.end()) return nullptr;
    const auto& [surface, metres] = use->second;
    auto textures = textures_.find(surface);
    // Models sharing a surface share its textures.
    if (textures == textures_.end()) textures = textures_.emplace(surface, Upload(surface)).first;
    found = loaded_.emplace(model, Surface{textures->second.first, textures->second.second, metres})
                .first;
  }
  return found->second.albedo ? &found->second : nullptr;
}

std::pair<unsigned int, unsigned int> SurfaceLibrary::Upload(const std::string& surface) {
  const auto albedo = PngFile::Read(AlbedoFile(folder_, surface));
  const auto normal = PngFile::Read(NormalFile(folder_, surface));
  // Both pictures or neither: ForModel tests the albedo alone to recognise a failure.
  if (!albedo || !normal) {
    Log::Warning("Surface '" + surface + "' cannot be read: its pieces are drawn untextured");
    return {0, 0};
  }
  return {UploadRepeating(*albedo, bytes_), UploadRepeating(*normal, bytes_)};
}

}  // namespace engine
