/*
 * Switches objects on and off and puts whole object trees on one layer. A null object is skipped
 * silently, while a null component is logged. The layer number is checked once at the root, so the
 * recursion below it does no checks of its own.
 */
#include "foundation/OtherExtentions.h"

#include <string>

#include "engine/GameObject.h"
#include "foundation/GameDebugExtensions.h"

namespace game::OtherExtentions {
namespace {

constexpr int kLayerCount = 32;

void SetLayerInTree(engine::GameObject& object, int layer) {
  object.layer = layer;
  for (const auto& child : object.children()) SetLayerInTree(*child, layer);
}

}  // namespace

void SetActive(const engine::Ref<engine::GameObject>& object, bool value) {
  if (engine::GameObject* target = object.get()) target->SetActive(value);
}

void SetActive(engine::Component* component, bool value) {
  if (!component) {
    GameDebugExtensions::LogWarning("SetActive: there is no component to switch", true);
    return;
  }
  component->gameObject().SetActive(value);
}

void SetLayerRecursively(engine::GameObject& object, int layer) {
  // Checked before the first write, so a bad layer leaves the whole tree as it was.
  if (layer < 0 || layer >= kLayerCount) {
    GameDebugExtensions::LogWarning(
        "SetLayerRecursively: layer " + std::to_string(layer) + " is not in 0..31", &object, true);
    return;
  }
  SetLayerInTree(object, layer);
}

}  // namespace game::OtherExtentions
