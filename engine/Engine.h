#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/MainThreadQueue.h"
#include "engine/RoutineScheduler.h"
#include "engine/Scene.h"
#include "engine/store/PersistentStore.h"

namespace engine {

struct TimeState {
  double time = 0.0;
  double unscaledTime = 0.0;
  double realtime = 0.0;
  double fixedTime = 0.0;
  double accumulator = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  std::int64_t frameCount = 0;
  std::uint64_t fixedStepCount = 0;
  bool inFixedStep = false;
};

// Told of every frame just before and just after it runs (what records a replay).
class FrameObserver {
 public:
  virtual ~FrameObserver() = default;
  virtual void BeforeFrame(float realDeltaSeconds) = 0;
  virtual void AfterFrame() = 0;
};

// One running game: scenes, clocks, routines and the frame loop. Making an engine resets
// every registered static, so each test starts clean. One engine exists at a time.
//
// A frame (Tick) runs: the main-thread queue; the fixed steps that the scaled time holds
// (fixed update, physics hooks, routines waiting for the step); first-frame calls, then
// update; routines waiting a frame, a time or a condition; late update; routines waiting
// for the end of the frame; delayed and deferred destroys; scene activations.
class Engine {
 public:
  explicit Engine(std::unique_ptr<PersistentStore> store = nullptr);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  static Engine& Current();
  static bool HasCurrent();

  void Tick(float realDeltaSeconds);
  void RunFrames(int frames, float frameSeconds = 1.0f / 60.0f);
  // Steps frames of `frameSeconds` real time until `seconds` of real time have passed.
  void RunSeconds(double seconds, float frameSeconds = 1.0f / 60.0f);

  TimeState& time() { return time_; }
  MainThreadQueue& mainThread() { return *mainThread_; }
  // For other threads: reads empty once this engine is gone, so late work is dropped.
  std::weak_ptr<MainThreadQueue> mainThreadHandle() { return mainThread_; }
  RoutineScheduler& routines() { return routines_; }
  PersistentStore& store() { return *store_; }
  void SetStore(std::unique_ptr<PersistentStore> store);

  // One at a time; null for none. The observer outlives its frames or is taken off first.
  void SetFrameObserver(FrameObserver* observer) { frameObserver_ = observer; }

  // Called on every fixed step after the fixed updates (the physics step hooks in here).
  void AddFixedStepHook(std::function<void(float)> hook);
  // Physics contacts, dispatched after the step to every active component of `target`.
  void DispatchTriggerEnter(GameObject& target, Collider& other);
  void DispatchCollisionEnter(GameObject& target, const Collision& collision);
  // OnApplicationPause to every active component of the loaded scenes.
  void DispatchApplicationPause(bool paused);

  // Scenes.
  void RegisterScene(const std::string& name, SceneBuilder builder, double loadSeconds);
  bool IsSceneRegistered(const std::string& name) const;
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode,
                                                 bool immediate);
  Scene* activeScene() const { return activeScene_; }
  void SetActiveScene(Scene& scene) { activeScene_ = &scene; }
  Scene& persistentScene() { return *persistentScene_; }
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  // Where new objects go: the scene being built, else the active scene.
  Scene& creationScene();

  // Objects.
  GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
  void Destroy(Object& target, float delaySeconds = 0.0f);
  void DontDestroyOnLoad(GameObject& object);

  // Lifecycle plumbing used by GameObject and Component.
  void OnComponentAttached(Component& component);
  void OnActivationChanged(GameObject& root, bool nowActive);
  void OnEnabledChanged(Component& component);
  bool IsBuildingScene() const { return building_ != nullptr; }

  // Loaded scenes, the persistent one first, depth first in child order.
  template <class Visit>
  void ForEachObject(Visit&& visit, bool includeInactive);

  std::size_t ComponentCount() const;

 private:
  static bool Runs(const Component& component);
  void RunFixedStep(std::size_t count);
  void RunHook(Component::PerFrameHook hook, std::size_t count);
  // Start for entry `index` of unstarted_, once its component runs.
  void StartIfRunning(std::size_t index);
  // Runs the hook and drops entry `index` of its list when the class leaves the hook empty.
  void Call(Component& component, Component::PerFrameHook hook, std::size_t index);
  void CompactSlots();
  void RetryRefusedWrites(float realSeconds);
  template <class Handler>
  void Dispatch(GameObject& target, Handler handle);
  void RunFixedSteps();
  void RunStartsAndUpdates();
  void RunLateUpdates();
  void ProcessDestroys();
  void ProcessSceneLoads(double realDelta);
  void ActivateScene(AsyncOperation& operation);
  void UnloadScene(Scene& scene);
  void DestroyNow(Object& target);
  void DestroyObjectNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void WakeTree(GameObject& root);
  void DisableTree(GameObject& root);
  // Puts the components of root's tree on the visiting list; returns where they start.
  std::size_t CollectTree(GameObject& root, bool includeInactive);
  Component* Visited(std::size_t index);
  void Awaken(Component& component);
  void Enable(Component& component);
  void Disable(Component& component);

  struct SceneEntry {
    SceneBuilder builder;
    double loadSeconds;
  };
  struct DelayedDestroy {
    RefBase target;
    double at;
  };

  TimeState time_;
  double writeRetryIn_ = 0.0;
  std::shared_ptr<MainThreadQueue> mainThread_ = std::make_shared<MainThreadQueue>();
  RoutineScheduler routines_;
  std::unique_ptr<PersistentStore> store_;
  std::vector<std::function<void(float)>> fixedStepHooks_;
  FrameObserver* frameObserver_ = nullptr;

  std::map<std::string, SceneEntry> sceneRegistry_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistentScene_;
  Scene* activeScene_ = nullptr;
  Scene* building_ = nullptr;
  std::vector<std::shared_ptr<AsyncOperation>> pendingLoads_;

  // Awoken components in wake order; null once destroyed until the end of the frame.
  std::vector<Component*> live_;
  // Per hook, the slots in live_ of the components that may run it, rising. A component's
  // class is taken to override a hook until the engine's first call reaches the empty base
  // version; it then leaves that list, so each phase visits only the components it concerns.
  using Slots = std::vector<std::uint32_t>;
  std::array<Slots, Component::kHookCount> hooks_;
  Slots unstarted_;         // slots of components waiting for Start
  bool slotsGone_ = false;  // a slot was taken out or a component died since the last compaction
  Slots remap_;             // kept to compact without allocating
  // Components of the dispatches and tree walks under way, by reference; kept, and read by
  // index, since a handler may start another.
  std::vector<RefBase> visiting_;
  std::vector<RefBase> pendingDestroys_;
  std::vector<RefBase> destroyBatch_;  // the round ProcessDestroys is working through
  std::vector<DelayedDestroy> delayedDestroys_;
};

template <class Visit>
void Engine::ForEachObject(Visit&& visit, bool includeInactive) {
  auto visitScene = [&](Scene& scene) {
    for (std::size_t i = 0; i < scene.roots().size(); ++i)
      scene.roots()[i]->ForEachInTree(visit, includeInactive);
  };
  visitScene(*persistentScene_);
  for (std::size_t i = 0; i < scenes_.size(); ++i) visitScene(*scenes_[i]);
}

// Unity-style free functions over the running engine.
inline GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr) {
  return Engine::Current().Instantiate(original, parent);
}
inline void Destroy(Object& target, float delaySeconds = 0.0f) {
  Engine::Current().Destroy(target, delaySeconds);
}
inline void Destroy(Object* target, float delaySeconds = 0.0f) {
  if (target) Destroy(*target, delaySeconds);
}
inline void DontDestroyOnLoad(GameObject& object) { Engine::Current().DontDestroyOnLoad(object); }

// The first component of type T on an active object of the loaded scenes.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  Engine::Current().ForEachObject(
      [&](GameObject& object) {
        if (!found) found = object.GetComponent<T>();
      },
      includeInactive);
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> found;
  Engine::Current().ForEachObject(
      [&](GameObject& object) {
        for (T* c : object.GetComponents<T>()) found.push_back(c);
      },
      includeInactive);
  return found;
}

// The active object with this name, or at this slash-separated path from a root.
GameObject* FindGameObject(const std::string& nameOrPath);
std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

}  // namespace engine
