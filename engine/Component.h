#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// Base of every behaviour attached to a game object. The engine calls the hooks in this
// order: Awake when created (once its object is active), OnEnable whenever it becomes
// enabled and active, Start before its first Update, then Update / FixedUpdate / LateUpdate
// every frame, OnDisable when switched off, OnDestroy when destroyed.
class Component : public Object {
 public:
  Component() = default;
  // Copies made by instantiation start a fresh lifecycle.
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Runs the routine at once up to its first wait. Refused (empty handle, warning) while the
  // object is inactive. Deactivating or destroying the object ends its routines.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle& handle);
  void StopAllCoroutines();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // Left as they are, these tell the engine to stop calling them (see Engine::Hook).
  virtual void Update() { unusedHooks_ |= 1u << kUpdateHook; }
  virtual void FixedUpdate() { unusedHooks_ |= 1u << kFixedUpdateHook; }
  virtual void LateUpdate() { unusedHooks_ |= 1u << kLateUpdateHook; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  // The game left for the background (paused) or came back (Application::SetPaused).
  virtual void OnApplicationPause(bool /*paused*/) {}

 private:
  friend class GameObject;
  friend class Engine;
  using CloneFn = std::unique_ptr<Component> (*)(const Component&);
  enum PerFrameHook : std::uint8_t { kFixedUpdateHook, kUpdateHook, kLateUpdateHook, kHookCount };

  GameObject* owner_ = nullptr;
  CloneFn clone_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableRaised_ = false;     // OnEnable ran and OnDisable is owed
  std::uint8_t unusedHooks_ = 0;  // bits of the per-frame hooks its class leaves empty
  std::size_t liveIndex_ = 0;
  std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace engine
