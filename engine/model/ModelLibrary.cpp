#include "engine/model/ModelLibrary.h"

#include <map>

#include "engine/Log.h"
#include "engine/Static.h"
#include "engine/model/ModelBuilder.h"
#include "engine/model/ModelFile.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

using Cache = std::map<std::string, std::shared_ptr<const ModelData>>;

Static<Cache> cache;
Static<Cache> distantCache;
Static<std::filesystem::path> directoryOverride;

// Names come from data files: keep them to one file inside the folder.
bool PlainName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos &&
         name.find("..") == std::string::npos;
}

// <name>.glb, else <name>.gltf when only that one is there.
std::filesystem::path FileOf(const std::string& name) {
  const std::filesystem::path base = ModelLibrary::Directory() / name;
  std::filesystem::path file = base;
  // Appending with += keeps dots in the name: "car.v2" becomes "car.v2.glb".
  file += ".glb";
  std::error_code error;
  if (!std::filesystem::exists(file, error)) {
    std::filesystem::path text = base;
    text += ".gltf";
    if (std::filesystem::exists(text, error)) file = text;
  }
  // With neither file there, this is still the .glb path.
  return file;
}

std::shared_ptr<const ModelData> Load(const std::string& name) {
  if (!PlainName(name)) {
    Log::Error("Model '" + Log::ForLine(name) + "' is not a plain name; drawn as a box");
    return std::make_shared<ModelData>(StandInModel(name));
  }
  const std::filesystem::path file = FileOf(name);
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
  // Both caches hold answers from the old folder, nulls included. Models already handed out live
  // on through their shared pointers.
  cache->clear();
  distantCache->clear();
}

std::shared_ptr<const ModelData> ModelLibrary::Get(const std::string& name) {
  auto found = cache->find(name);
  if (found == cache->end()) found = cache->emplace(name, Load(name)).first;
  return found->second;
}

std::shared_ptr<const ModelData> ModelLibrary::Distant(const std::string& name) {
  auto found = distantCache->find(name);
  if (found == distantCache->end()) {
    const std::string far = name + "_Far";
    std::error_code error;
    const bool there = PlainName(far) && std::filesystem::exists(FileOf(far), error);
    found = distantCache->emplace(name, there ? Get(far) : nullptr).first;
  }
  return found->second;
}

}  // namespace engine
