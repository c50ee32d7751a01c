#include "gameplay/GameStateHandler.h"
