#include "gameplay/level/GameStateHandler.h"
