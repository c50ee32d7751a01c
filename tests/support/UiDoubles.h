#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"

// Small pieces of a hand-built HUD for tests that do not need the real gameplay scene.
inline engine::Ref<engine::GameObject> UiObject(const std::string& name, engine::GameObject& parent,
                                                bool active) {
  engine::GameObject& object = engine::GameObject::Create(name, &parent);
  object.SetActive(active);
  return object;
}

inline engine::Ref<engine::Text> UiLabel(const std::string& name, engine::GameObject& parent) {
  return engine::GameObject::Create(name, &parent).AddComponent<engine::Text>();
}
