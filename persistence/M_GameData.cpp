/*
 * Awake fills the shared slot only while it is empty, so instance() keeps returning the first
 * holder.
 */
#include "persistence/M_GameData.h"

#include "engine/Engine.h"

namespace game {

M_GameData* M_GameData::instance() { return registered.get().get(); }

void M_GameData::Awake() {
  if (!registered.get())
    registered = engine::Ref<M_GameData>(this);
  else
    engine::Destroy(gameObject());
  engine::DontDestroyOnLoad(gameObject());
}

}  // namespace game
