/*
 * Switches off the marker's own renderer, if it has one, at Start.
 */
#include "gameplay/coinrun/Waypoint.h"

#include "engine/GameObject.h"
#include "engine/ui/MeshRenderer.h"

namespace game {

void Waypoint::Start() {
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(false);
}

}  // namespace game
