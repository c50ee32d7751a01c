/*
 * Gives static access to the stored guns, player, currencies, settings and purchases, with no
 * instance needed and no copy kept. Values are neither checked nor announced here, so a caller
 * answers for what it writes and for refreshing whatever shows it. Most entries are shared with
 * GameData, so a write here changes what that class returns.
 */
#include "persistence/GameDataWatchVideoStore.h"

#include "persistence/PersistentKeys.h"

namespace game {

int GameDataWatchVideoStore::GetDefultGun() { return keys::gunDefult.Get(); }
void GameDataWatchVideoStore::SetDefultGun(int gun) { keys::gunDefult.Set(gun); }
// Goes through keys::player, while GameData names the same entry by Constants::playerTag. The two
// must stay the same text, or the classes would read different players.
int GameDataWatchVideoStore::GetPlayer() { return keys::player.Get(); }
void GameDataWatchVideoStore::SetPlayer(int playerIndex) { keys::player.Set(playerIndex); }
int GameDataWatchVideoStore::GetPurchasedPlayer() { return keys::purchaseItem.Get(); }
void GameDataWatchVideoStore::SetPurchasedPlayer(int itemId) { keys::purchaseItem.Set(itemId); }
// The caller picks the index; 1 to 4 are the ones GameData has accessors for.
int GameDataWatchVideoStore::GetWatchedVideo(int i) { return keys::getWatchVideo.Get(i); }
void GameDataWatchVideoStore::SetWatchedVideo(int videoNo, int value) {
  keys::getWatchVideo.Set(videoNo, value);
}
int GameDataWatchVideoStore::GetFirestTimeRun() { return keys::isFirstTimeRun.Get(); }
void GameDataWatchVideoStore::SetFirstTimeRun(int value) { keys::isFirstTimeRun.Set(value); }
int GameDataWatchVideoStore::GetToutial() { return keys::toturial.Get(); }
void GameDataWatchVideoStore::SetToutial(int num) { keys::toturial.Set(num); }
int GameDataWatchVideoStore::GetGraphicLevel() { return keys::graphicSettingWatchVideoStore.Get(); }
void GameDataWatchVideoStore::SetGraphicLevel(int num) {
  keys::graphicSettingWatchVideoStore.Set(num);
}
float GameDataWatchVideoStore::GetVolum() { return keys::soundVolume.Get(); }
void GameDataWatchVideoStore::SetVolum(float num) { keys::soundVolume.Set(num); }
float GameDataWatchVideoStore::GetSenstivty() { return keys::senstivity.Get(); }
void GameDataWatchVideoStore::SetSenstivty(float value) { keys::senstivity.Set(value); }
int GameDataWatchVideoStore::GetSelectedGun() { return keys::selectedGun.Get(); }
void GameDataWatchVideoStore::SetSelectedGun(int num) { keys::selectedGun.Set(num); }
int GameDataWatchVideoStore::GetCash() { return keys::cash.Get(); }
void GameDataWatchVideoStore::SetCash(int cash) { keys::cash.Set(cash); }
int GameDataWatchVideoStore::GetCoins() { return keys::coins.Get(); }
// Replaces the total outright, without the clamping that CoinsAddition applies. Data_Container
// keeps no count, so its next Coins() returns this value, although its listeners have not been
// told of the change.
void GameDataWatchVideoStore::SetCoins(int coins) { keys::coins.Set(coins); }
int GameDataWatchVideoStore::GetCurrentGunIndex() { return keys::currentGun.Get(); }
void GameDataWatchVideoStore::SetCurrentGunIndex(int gunIdex) { keys::currentGun.Set(gunIdex); }
int GameDataWatchVideoStore::GetGuns() { return keys::guns.Get(); }
void GameDataWatchVideoStore::SetGuns(int GunIndex) { keys::guns.Set(GunIndex); }
int GameDataWatchVideoStore::getAmmo() { return keys::ammo.Get(); }
void GameDataWatchVideoStore::SetAmmo(int ammo) { keys::ammo.Set(ammo); }

// Returns a copy, so adding an item means reading the list, appending and passing the whole list
// to SetPurchasedItemList. As a missing list reads as {0}, appending 5 to it stores {0, 5}.
std::vector<std::int32_t> GameDataWatchVideoStore::GetPurchaseItemList() {
  return keys::purchasedItem.Get();
}
void GameDataWatchVideoStore::SetPurchasedItemList(const std::vector<std::int32_t>& items) {
  keys::purchasedItem.Set(items);
}

void GameDataWatchVideoStore::DeleteData() {
  // keys::coins, keys::cash and keys::currentGun are not deleted, so both balances and the current
  // gun index survive this call.
  keys::enemyKillCoins.Delete();
  keys::guns.Delete();
  keys::purchasedItem.Delete();
  keys::ammo.Delete();
}

}  // namespace game
