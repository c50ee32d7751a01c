#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

class GameObject;

// A loaded scene: it owns its root objects.
class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  const OwnedList<GameObject>& roots() const { return roots_; }
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class GameObject;
  friend class Engine;
  std::string name_;
  OwnedList<GameObject> roots_;
};

enum class LoadSceneMode { Single, Additive };

// A scene load running in the background. Progress stops at 0.9 while activation is held
// back; once activated the scene is built at the end of that frame and the load is done.
// Loads run one after another; one held back that nobody holds any more is dropped.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class Engine;
  std::string sceneName_;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  double elapsed_ = 0.0;
  double loadSeconds_ = 0.0;
  float progress_ = 0.0f;
  bool done_ = false;
  bool known_ = true;
};

// Builds a scene's objects; registered by name.
using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
 public:
  // `loadSeconds` is how long a background load of it takes (real time).
  static void Register(const std::string& name, SceneBuilder builder, double loadSeconds = 0.1);
  static bool IsRegistered(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  // Loads at the end of this frame, without the background wait.
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static Scene* GetActiveScene();
  static void SetActiveScene(Scene& scene);
  static Scene* GetSceneByName(const std::string& name);
  // Loaded scenes in load order; the scene of objects that survive scene changes is not one.
  static std::vector<Scene*> LoadedScenes();
  static Scene& PersistentScene();
};

}  // namespace engine
