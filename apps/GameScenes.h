#pragma once

// Registers every scene of the game with the running engine, by the names the game loads
// them with.
void RegisterGameScenes();
