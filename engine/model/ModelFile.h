#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/model/ModelData.h"

namespace engine {

// glTF 2.0 models (.glb or .gltf), read and written through tinygltf, so a model made in a
// modelling tool loads as well as a generated one; glTF's axes (+x to the model's left) are
// turned into the game's. A model reads only files in its own folder.
class ModelFile {
 public:
  // The model, or nothing with the reason logged.
  static std::optional<ModelData> Read(const std::filesystem::path& file);
  // A binary glTF (.glb): one mesh, a primitive with positions, normals and vertex colours
  // per part, each part's material by name with its base colour and glow (emissiveFactor),
  // both held to glTF's 0..1. False when it cannot be written.
  static bool WriteGlb(const std::filesystem::path& file, const ModelData& model);
};

}  // namespace engine
