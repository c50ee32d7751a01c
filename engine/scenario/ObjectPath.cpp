/*
 * Finds game objects by text and turns objects back into paths. ResolveObjectPath sends text with
 * a slash to ByPath, which walks down from the roots one segment at a time, and other text to
 * ByName, which searches all objects. Both leave it to Unique to judge how many matched.
 * FindObject and IsShown build on the result and drop the reason for a failure.
 */
#include "engine/scenario/ObjectPath.h"

#include <vector>

#include "engine/Engine.h"

namespace engine {
namespace {

std::vector<GameObject*> Roots() {
  std::vector<GameObject*> roots;
  Engine& e = Engine::Current();
  for (GameObject* root : e.persistentScene().GetRootGameObjects()) roots.push_back(root);
  for (const auto& scene : e.scenes())
    for (GameObject* root : scene->GetRootGameObjects()) roots.push_back(root);
  return roots;
}

std::variant<GameObject*, std::string> Unique(const std::vector<GameObject*>& matches,
                                              const std::string& what) {
  if (matches.size() == 1) return matches.front();
  if (matches.empty()) return "no object " + what;
  return "'" + what + "' is ambiguous: " + std::to_string(matches.size()) + " objects match";
}

std::variant<GameObject*, std::string> ByName(const std::string& name) {
  std::vector<GameObject*> active;
  std::vector<GameObject*> all;
  Engine::Current().ForEachObject(
      [&](GameObject& object) {
        if (object.name != name || object.IsDestroying()) return;
        all.push_back(&object);
        if (object.activeInHierarchy()) active.push_back(&object);
      },
      true);
  // Inactive objects count only when no active one has the name: one active and two inactive give
  // the active one, two inactive alone are ambiguous.
  return Unique(active.empty() ? all : active, name);
}

std::variant<GameObject*, std::string> ByPath(const std::string& path) {
  std::vector<GameObject*> level = Roots();
  std::size_t start = 0;
  GameObject* found = nullptr;
  while (start <= path.size()) {
    // npos becomes the path's length, so the last segment ends there. For "A/B" slash is 1, then
    // 3; start becomes 4, past the size, and the loop ends.
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string segment = path.substr(start, slash - start);
    std::vector<GameObject*> matches;
    for (GameObject* candidate : level)
      if (candidate->name == segment && !candidate->IsDestroying()) matches.push_back(candidate);
    // A failure names the path up to this segment, which shows how far the walk got.
    auto unique = Unique(matches, path.substr(0, slash));
    if (auto* reason = std::get_if<std::string>(&unique)) return *reason;
    found = std::get<GameObject*>(unique);
    level.clear();
    for (const auto& child : found->children()) level.push_back(child.get());
    start = slash + 1;
  }
  return found;
}

}  // namespace

std::variant<GameObject*, std::string> ResolveObjectPath(const std::string& path) {
  if (path.empty()) return std::string("empty object path");
  return path.find('/') == std::string::npos ? ByName(path) : ByPath(path);
}

GameObject* FindObject(const std::string& path) {
  auto found = ResolveObjectPath(path);
  auto** object = std::get_if<GameObject*>(&found);
  return object ? *object : nullptr;
}

bool IsShown(const std::string& path) {
  GameObject* object = FindObject(path);
  return object && object->activeInHierarchy();
}

std::string PathOf(const GameObject& object) {
  return object.parent() ? PathOf(*object.parent()) + "/" + object.name : object.name;
}

}  // namespace engine
