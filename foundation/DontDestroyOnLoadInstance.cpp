/*
 * Marks its own game object as persistent when Awake runs.
 */
#include "foundation/DontDestroyOnLoadInstance.h"

#include "engine/Engine.h"

namespace game {

void DontDestroyOnLoadInstance::Awake() { engine::DontDestroyOnLoad(gameObject()); }

}  // namespace game
