#pragma once

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace game::OtherExtentions {

// Switches the component's object on or off; a missing component is logged.
void SetActive(engine::Component* component, bool value);
// The object first, then its children depth first in child order. Layers run 0..31.
void SetLayerRecursively(engine::GameObject& object, int layer);

}  // namespace game::OtherExtentions
