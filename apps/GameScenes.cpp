#include "apps/GameScenes.h"

void RegisterGameScenes() {
  // The menu, gameplay and environment scenes register here as their builders land.
}
