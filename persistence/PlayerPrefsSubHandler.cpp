/*
 * Reads and writes the wallet's "Coins" entry directly, without caching.
 */
#include "persistence/PlayerPrefsSubHandler.h"

namespace game {

int PlayerPrefsSubHandler::Coins() { return keys::coins.Get(); }
void PlayerPrefsSubHandler::SetCoins(int value) { keys::coins.Set(value); }

}  // namespace game
