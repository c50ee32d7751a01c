#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/model/ModelData.h"

namespace engine {

// Models by the name a renderer gives: <models folder>/<name>.glb, else <name>.gltf. Each is
// read once per engine; one that is missing or broken is logged once and drawn as a box.
class ModelLibrary {
 public:
  // Where the build writes the generated models (Paths::BuiltDir("models")), unless set.
  static std::filesystem::path Directory();
  static void SetDirectory(const std::filesystem::path& directory);

  static std::shared_ptr<const ModelData> Get(const std::string& name);
  // The cheaper look of `name` for drawing far off, "<name>_Far", when the folder has one;
  // null (and nothing logged) when it has none.
  static std::shared_ptr<const ModelData> Distant(const std::string& name);
};

}  // namespace engine
