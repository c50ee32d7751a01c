#pragma once

#include <functional>
#include <utility>

namespace engine {

// Every static that game code keeps registers a reset here, so that each new engine
// instance (every test makes one) starts from the initial values.
class StaticRegistry {
 public:
  static void Register(std::function<void()> reset);
  static void ResetAll();
};

// A static value that returns to its initial value when a new engine starts.
template <class T>
class Static {
 public:
  explicit Static(T initial = T{}) : initial_(initial), value_(initial) {
    StaticRegistry::Register([this] { value_ = initial_; });
  }
  Static(const Static&) = delete;
  Static& operator=(const Static&) = delete;

  Static& operator=(T value) {
    value_ = std::move(value);
    return *this;
  }
  operator T&() { return value_; }  // NOLINT: reads like the plain static it stands for
  operator const T&() const { return value_; }  // NOLINT
  T& get() { return value_; }
  const T& get() const { return value_; }
  T* operator->() { return &value_; }

 private:
  T initial_;
  T value_;
};

}  // namespace engine
