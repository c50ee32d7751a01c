#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/BlockPool.h"

namespace engine {

class Object;

// The owning lists of objects (a scene's roots, an object's children and components). Their room
// comes from the pool: objects made and dropped all through play (a sound, a hit) then cost the
// heap nothing once a level has warmed up.
template <class T>
using OwnedList = std::vector<std::unique_ptr<T>, detail::PoolAllocator<std::unique_ptr<T>>>;

// Shared by an object and every reference to it; cleared when the object is destroyed.
struct Lifetime {
  Object* target;
};

// Base of game objects and components: the identity that references point at.
class Object {
 public:
  Object()
      : lifetime_(
            std::allocate_shared<Lifetime>(detail::PoolAllocator<Lifetime>{}, Lifetime{this})) {}
  Object(const Object&) : Object() {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  // Objects come and go all through play (sounds, hits, spawned cars); pooling their memory
  // lets a running level stop asking the heap for it.
  static void* operator new(std::size_t bytes) { return detail::PoolAllocate(bytes); }
  static void operator delete(void* block, std::size_t bytes) noexcept {
    detail::PoolFree(block, bytes);
  }

  // True once Destroy was asked for; the object goes away at the end of the frame.
  bool IsDestroying() const { return destroying_; }

 private:
  friend class RefBase;
  friend class Engine;
  std::shared_ptr<Lifetime> lifetime_;
  bool destroying_ = false;
};

// Untyped weak reference. Copies made while a template is instantiated are remapped to the
// copy when they point inside the template.
class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(Object* target) { Reset(target); }
  RefBase(const RefBase& other);
  RefBase& operator=(const RefBase& other);
  RefBase(RefBase&&) noexcept = default;
  RefBase& operator=(RefBase&&) noexcept = default;
  ~RefBase() = default;

  // Read without locking: while any owner holds the lifetime block it stays where `block_`
  // points, and the engine runs on one thread.
  Object* GetObject() const { return lifetime_.expired() ? nullptr : block_->target; }
  void Reset(Object* target = nullptr);

 private:
  std::weak_ptr<Lifetime> lifetime_;
  Lifetime* block_ = nullptr;
};

// A reference to an object or component that reads as empty once its target is destroyed.
template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(T* target) : RefBase(ToObject(target)) {}   // NOLINT: implicit like a pointer
  Ref(T& target) : RefBase(ToObject(&target)) {}  // NOLINT

  T* get() const { return Cast(GetObject()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const T* other) const { return get() == other; }

 private:
  static Object* ToObject(T* target) { return target; }
  static T* Cast(Object* object) { return static_cast<T*>(object); }
};

}  // namespace engine
