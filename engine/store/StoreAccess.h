#pragma once

#include "engine/store/PersistentStore.h"

namespace engine {

// The store Prefs reads and writes. The engine sets its own at start and clears it (null)
// before the store goes away; with none set, a process-wide in-memory store stands in.
PersistentStore& CurrentStore();
void SetCurrentStore(PersistentStore* store);

}  // namespace engine
