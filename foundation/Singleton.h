#pragma once

#include "engine/Engine.h"
#include "engine/Static.h"

namespace game {

// Base of every component that exists once and is reached through Instance(). With
// dontDestroyOnLoad set, its object becomes a root that survives scene changes.
template <class T>
class Singleton : public engine::Component {
 public:
  bool dontDestroyOnLoad = false;

  // The registered instance; failing that, the first active T in the loaded scenes.
  static T* Instance() {
    if (T* registered = instance.get().get()) return registered;
    if (T* found = engine::FindObjectOfType<T>()) {
      instance = engine::Ref<T>(found);
      return found;
    }
    return nullptr;
  }

 protected:
  void Awake() override {
    T* self = static_cast<T*>(this);
    if (!instance.get())
      instance = engine::Ref<T>(self);
    else if (instance.get().get() != self)
      engine::Destroy(*this);
    // A destroyed duplicate still makes its object persistent, as the scene asked.
    if (dontDestroyOnLoad) {
      gameObject().SetParent(nullptr);
      engine::DontDestroyOnLoad(gameObject());
    }
  }

  // Only the registered instance gives the registration up: were a removed duplicate to clear
  // it, the next copy to wake would register beside the live first instance.
  void OnDestroy() override {
    if (instance.get() == static_cast<T*>(this)) instance = engine::Ref<T>();
  }

  // The newest instance takes over: an older one's whole object goes.
  void TakeOverFromOlder() {
    T* self = static_cast<T*>(this);
    T* older = instance.get().get();
    if (older && older != self) engine::Destroy(older->gameObject());
    instance = engine::Ref<T>(self);
  }
  // The first instance lives for the whole run; a later one removes its whole object. False
  // for the later one.
  bool KeepFirstForTheRun() {
    T* self = static_cast<T*>(this);
    if (instance.get() && instance.get().get() != self) {
      engine::Destroy(gameObject());
      return false;
    }
    instance = engine::Ref<T>(self);
    gameObject().SetParent(nullptr);
    engine::DontDestroyOnLoad(gameObject());
    return true;
  }

  inline static engine::Static<engine::Ref<T>> instance{};
};

}  // namespace game
