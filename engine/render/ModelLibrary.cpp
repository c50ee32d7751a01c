#include "engine/render/ModelLibrary.h"

#include <map>

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Static.h"
#include "engine/render/ModelBuilder.h"
#include "engine/render/ModelFile.h"

namespace engine {
namespace {

using Cache = std::map<std::string, std::shared_ptr<const ModelData>>;

Static<Cache> cache;
// Empty means the built models folder is used.
Static<std::filesystem::path> directoryOverride;

std::shared_ptr<const ModelData> Load(const std::string& name) {
  // Names come from data files: keep them to one file inside the folder.
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
    Log::Error("Model '" + Log::ForLine(name) + "' is not a plain name; drawn as a box");
    return std::make_shared<ModelData>(StandInModel(name));
  }
  const std::filesystem::path base = ModelLibrary::Directory() / name;
  std::filesystem::path file = base;
  // Appended, not swapped in, so a dot in the name survives: "car.v2" gives "car.v2.glb".
  file += ".glb";
  std::error_code error;
  if (!std::filesystem::exists(file, error)) {
    std::filesystem::path text = base;
    text += ".gltf";
    if (std::filesystem::exists(text, error)) file = text;
  }
  if (auto model = ModelFile::Read(file)) return std::make_shared<ModelData>(std::move(*model));
  Log::Warning("Model '" + Log::ForLine(name) + "' is drawn as a box");
  return std::make_shared<ModelData>(StandInModel(name));
}

}  // namespace

std::filesystem::path ModelLibrary::Directory() {
  return directoryOverride.get().empty() ? Paths::BuiltDir("models") : directoryOverride.get();
}

void ModelLibrary::SetDirectory(const std::filesystem::path& directory) {
  directoryOverride = directory;
  // Cached models came from the old folder. Callers still holding one keep it alive.
  cache->clear();
}

std::shared_ptr<const ModelData> ModelLibrary::Get(const std::string& name) {
  auto found = cache->find(name);
  if (found == cache->end()) found = cache->emplace(name, Load(name)).first;
  return found->second;
}

}  // namespace engine
