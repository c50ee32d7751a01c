#pragma once

#include <type_traits>
#include <utility>
#include <vector>

namespace game::ArrayExtentions {

// A new array: the old elements in order, then the item.
template <class T>
std::vector<T> Add(const std::vector<T>& array, std::type_identity_t<T> item) {
  std::vector<T> grown;
  grown.reserve(array.size() + 1);
  grown.insert(grown.end(), array.begin(), array.end());
  grown.push_back(std::move(item));
  return grown;
}

// An absent (null) array counts as empty.
template <class T>
std::vector<T> Add(const std::vector<T>* array, std::type_identity_t<T> item) {
  if (!array) return Add(std::vector<T>{}, std::move(item));
  return Add(*array, std::move(item));
}

}  // namespace game::ArrayExtentions
