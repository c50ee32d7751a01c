/*
 * Builds and rearranges the tree of game objects. Each parent owns its children, and a scene owns
 * its roots, so moving an object means moving its owning pointer between lists. Whether an object
 * is active in the hierarchy is cached rather than computed on request, so changes to the switch,
 * parent or scene are followed by RefreshActive. Changes of structure also raise a version counter
 * up the parent chain.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {
namespace {

template <class List>
std::unique_ptr<GameObject> TakeFrom(List& owners, GameObject& object) {
  // Matches by address, so siblings with equal names are never confused.
  auto it = std::find_if(owners.begin(), owners.end(),
                         [&](const auto& owned) { return owned.get() == &object; });
  if (it == owners.end()) return nullptr;
  // Moved out before the erase, which then destroys an empty pointer and not the object.
  auto taken = std::move(*it);
  owners.erase(it);
  return taken;
}

}  // namespace

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(std::move(name));
  GameObject& created = *object;
  if (parent) {
    created.parent_ = parent;
    created.scene_ = parent->scene_;
    parent->children_.push_back(std::move(object));
    parent->MarkTreeChanged();
  } else {
    // A parent's scene wins over the creation scene, so a child made under a template stays
    // outside every scene.
    Scene& scene = Engine::Current().creationScene();
    created.scene_ = &scene;
    scene.roots_.push_back(std::move(object));
  }
  created.RefreshActive();
  return created;
}

std::unique_ptr<GameObject> GameObject::CreateTemplate(std::string name) {
  return std::make_unique<GameObject>(std::move(name));
}

// Parents are settled before children, since each child reads its parent's cached flag.
void GameObject::RefreshActive() {
  activeInHierarchy_ =
      activeSelf_ && scene_ != nullptr && (parent_ == nullptr || parent_->activeInHierarchy_);
  for (auto& child : children_) child->RefreshActive();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool before = activeInHierarchy_;
  activeSelf_ = active;
  MarkTreeChanged();
  RefreshActive();
  // Under an inactive parent the switch changes but the effective state does not, so the engine is
  // not told.
  if (before != activeInHierarchy_ && Engine::HasCurrent())
    Engine::Current().OnActivationChanged(*this, activeInHierarchy_);
}

// When same-named siblings exist, a dead end in one moves on to the next: "a/b" finds b in the
// second "a" if the first has none.
GameObject* GameObject::FindChild(const std::string& path) const {
  const auto slash = path.find('/');
  const std::string head = path.substr(0, slash);
  for (const auto& child : children_) {
    if (child->name != head || child->IsDestroying()) continue;
    if (slash == std::string::npos) return child.get();
    if (GameObject* found = child->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (GameObject* p = newParent; p; p = p->parent_) {
    if (p == this) {
      Log::Error("Cannot make '" + name + "' a child of its own descendant '" + newParent->name +
                 "'");
      return;
    }
  }
  const glm::vec3 worldPosition = transform_.position();
  const glm::quat worldRotation = transform_.rotation();

  std::unique_ptr<GameObject> self =
      parent_ ? TakeFrom(parent_->children_, *this) : TakeFrom(scene_->roots_, *this);
  if (!self) return;  // a template root is owned by its holder and cannot move
  Scene* targetScene = newParent ? newParent->scene_ : scene_;
  // Must run before parent_ changes, because the later call climbs only the new chain.
  if (parent_) parent_->MarkTreeChanged();
  parent_ = newParent;
  transform_.Moved();
  MarkTreeChanged();
  if (newParent) {
    newParent->children_.push_back(std::move(self));
  } else {
    targetScene->roots_.push_back(std::move(self));
  }
  // Comes before RefreshActive, which needs the new scene_.
  AssignScene(targetScene);
  if (worldPositionStays) {
    transform_.SetPosition(worldPosition);
    transform_.SetRotation(worldRotation);
  }
  const bool before = activeInHierarchy_;
  RefreshActive();
  if (before != activeInHierarchy_ && Engine::HasCurrent())
    Engine::Current().OnActivationChanged(*this, activeInHierarchy_);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  component->owner_ = this;
  Component& attached = *component;
  components_.push_back(std::move(component));
  MarkTreeChanged();
  if (Engine::HasCurrent()) Engine::Current().OnComponentAttached(attached);
}

// Climbs to the root, so a cache held at any ancestor notices a change deep below.
void GameObject::MarkTreeChanged() {
  for (GameObject* object = this; object; object = object->parent_) ++object->treeVersion_;
}

void GameObject::AssignScene(Scene* scene) {
  scene_ = scene;
  for (auto& child : children_) child->AssignScene(scene);
}

}  // namespace engine
