/*
 * Null-tolerant calls for std::function, which would throw std::bad_function_call if invoked while
 * empty.
 */
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

// Calls a callback only when one is set.
namespace game::ActionExtentions {

inline void SafeInvoke(const std::function<void()>& action) {
  if (action) action();
}

// T is deduced from the action alone, so the argument may convert: an int can be passed to a
// callback taking float.
template <class T>
void SafeInvoke(const std::function<void(T)>& action, std::type_identity_t<T> arg) {
  if (action) action(std::forward<T>(arg));
}

template <class T1, class T2>
void SafeInvoke(const std::function<void(T1, T2)>& action, std::type_identity_t<T1> arg1,
                std::type_identity_t<T2> arg2) {
  if (action) action(std::forward<T1>(arg1), std::forward<T2>(arg2));
}

}  // namespace game::ActionExtentions
