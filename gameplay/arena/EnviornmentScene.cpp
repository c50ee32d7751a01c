/*
 * Builds the arena chosen in the player's preferences, gathers its walkable geometry and moves
 * that into the marker object created at the end.
 */
#include "gameplay/arena/EnviornmentScene.h"

#include <string>

#include "engine/GameObject.h"
#include "foundation/GameDebugExtensions.h"
#include "gameplay/arena/EnviornmentCallBack.h"
#include "gameplay/content/ArenaContent.h"
#include "persistence/PlayerPrefsHandler.h"

namespace game {

void BuildEnviornmentScene(engine::Scene&) {
  engine::NavMeshGeometry walkable;
  const int selected = PlayerPrefsHandler::SelectedEnvironment();
  // A selection without an arena falls back to number 0, which fills the same geometry object; the
  // stored preference is left unchanged.
  if (!ArenaContent::Build(selected, walkable)) {
    GameDebugExtensions::LogError(
        "Environment " + std::to_string(selected) + " has no arena; the first one is used", true);
    ArenaContent::Build(0, walkable);
  }
  // Last, so that the arena exists when the level is loaded.
  engine::GameObject::Create("EnviornmentCallBack")
      .AddComponent<EnviornmentCallBack>()
      .walkableGeometry = std::move(walkable);
}

}  // namespace game
