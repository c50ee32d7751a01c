#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

namespace engine {

class Scene;

// A node of a scene: name, tag, layer, active flag, transform, components and children.
// Its address is stable for its whole life; store Ref<GameObject>, not the pointer.
class GameObject : public Object {
 public:
  // Made in the scene being built, else the active scene; with a parent, as its last child.
  static GameObject& Create(std::string name, GameObject* parent = nullptr);
  // A template outside every scene: its components wake only in its copies.
  static std::unique_ptr<GameObject> CreateTemplate(std::string name);

  explicit GameObject(std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(const std::string& other) const { return tag == other; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  const OwnedList<GameObject>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  GameObject& GetChild(std::size_t index) const { return *children_.at(index); }
  GameObject* FindChild(const std::string& path) const;  // "a/b/c" below this object
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  Scene* scene() const { return scene_; }
  bool IsTemplate() const { return scene_ == nullptr; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // visit(T&) for each of them, in the same order, without building a list.
  template <class T, class Visit>
  void ForEachComponentInChildren(Visit&& visit, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const OwnedList<Component>& components() const { return components_; }
  // Changes whenever this object or one below it gains or loses a child or a component, is
  // switched on or off, or has a component enabled, disabled or marked for destruction:
  // what is cached from the tree stays good while it holds.
  std::uint64_t treeVersion() const { return treeVersion_; }

  // Depth first, this object first.
  template <class Visit>
  void ForEachInTree(Visit&& visit, bool includeInactive = true);

 private:
  friend class Component;
  friend class Engine;
  friend class Scene;
  void AttachComponent(std::unique_ptr<Component> component);
  void RefreshActive();
  void AssignScene(Scene* scene);
  void MarkTreeChanged();

  Transform transform_{*this};
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  OwnedList<GameObject> children_;
  OwnedList<Component> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  std::uint64_t treeVersion_ = 0;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *component;
  if constexpr (std::is_copy_constructible_v<T>) {
    component->clone_ = [](const Component& source) -> std::unique_ptr<Component> {
      return std::make_unique<T>(static_cast<const T&>(source));
    };
  }
  AttachComponent(std::move(component));
  return ref;
}

// A component of a final class is told by its exact type, far cheaper than a cast that walks
// the class tree (scene walks ask every component they pass). The game is one statically linked
// program, so each class has exactly one type_info and comparing addresses is exact; it spares
// the name comparison that type_info's own == makes for every mismatch.
template <class T>
T* ComponentCast(Component* component) {
  if constexpr (std::is_final_v<T>)
    return &typeid(*component) == &typeid(T) ? static_cast<T*>(component) : nullptr;
  else
    return dynamic_cast<T*>(component);
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (!c->IsDestroying())
      if (auto* match = ComponentCast<T>(c.get())) return match;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& c : components_)
    if (!c->IsDestroying())
      if (auto* match = ComponentCast<T>(c.get())) found.push_back(match);
  return found;
}

template <class Visit>
void GameObject::ForEachInTree(Visit&& visit, bool includeInactive) {
  if (!includeInactive && !activeInHierarchy_ && !IsTemplate()) return;
  visit(*this);
  for (std::size_t i = 0; i < children_.size(); ++i)
    children_[i]->ForEachInTree(visit, includeInactive);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (includeInactive || activeInHierarchy_ || IsTemplate())
    if (T* own = GetComponent<T>()) return own;
  for (const auto& child : children_)
    if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <class T, class Visit>
void GameObject::ForEachComponentInChildren(Visit&& visit, bool includeInactive) const {
  const_cast<GameObject*>(this)->ForEachInTree(
      [&](GameObject& object) {
        for (std::size_t i = 0; i < object.components_.size(); ++i)
          if (Component* c = object.components_[i].get(); !c->IsDestroying())
            if (auto* match = ComponentCast<T>(c)) visit(*match);
      },
      includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  ForEachComponentInChildren<T>([&](T& match) { found.push_back(&match); }, includeInactive);
  return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* object = this; object; object = object->parent_)
    if (T* found = object->GetComponent<T>()) return found;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
