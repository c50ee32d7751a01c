/*
 * Gives game code a static front to the current Engine, which holds the registered builders and
 * the loaded scenes; nothing is stored here. Scene itself only owns its root objects, and the
 * pointers handed out do not own anything.
 */
#include "engine/Scene.h"

#include "engine/Engine.h"

namespace engine {

// Defined here because the header only forward-declares GameObject, and deleting the roots needs
// the full type.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  roots.reserve(roots_.size());
  // Roots being destroyed are still owned by the scene, so roots() includes them and this list
  // does not.
  for (const auto& root : roots_)
    if (!root->IsDestroying()) roots.push_back(root.get());
  return roots;
}

void SceneManager::Register(const std::string& name, SceneBuilder builder, double loadSeconds) {
  Engine::Current().RegisterScene(name, std::move(builder), loadSeconds);
}

bool SceneManager::IsRegistered(const std::string& name) {
  return Engine::Current().IsSceneRegistered(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                             LoadSceneMode mode) {
  return Engine::Current().LoadSceneAsync(name, mode, false);
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  Engine::Current().LoadSceneAsync(name, mode, true);
}

Scene* SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }
void SceneManager::SetActiveScene(Scene& scene) { Engine::Current().SetActiveScene(scene); }

Scene* SceneManager::GetSceneByName(const std::string& name) {
  // If two loaded scenes share a name, the first in the engine's list wins.
  for (const auto& scene : Engine::Current().scenes())
    if (scene->name() == name) return scene.get();
  return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
  std::vector<Scene*> loaded;
  for (const auto& scene : Engine::Current().scenes()) loaded.push_back(scene.get());
  return loaded;
}

Scene& SceneManager::PersistentScene() { return Engine::Current().persistentScene(); }

}  // namespace engine
