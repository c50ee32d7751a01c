#pragma once

#include "engine/Object.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace game::OtherExtentions {

// Switches the component's object on or off; a missing component is logged.
void SetActive(engine::Component* component, bool value);
// Switches the object on or off when it is set; scenes may leave optional objects out.
void SetActive(const engine::Ref<engine::GameObject>& object, bool value);
// The object first, then its children depth first in child order. Layers run 0..31.
void SetLayerRecursively(engine::GameObject& object, int layer);

}  // namespace game::OtherExtentions
