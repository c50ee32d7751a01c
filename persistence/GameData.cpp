/*
 * Gives access to saved settings and progress through one object that outlives scene changes. Each
 * getter reads the store and each setter writes it straight away; no value is cached here, so two
 * GameData objects see the same data. Most accessors go through the shared key definitions, which
 * hold the key and its default, while the player index is addressed by tag.
 */
#include "persistence/GameData.h"

#include "engine/Engine.h"
#include "engine/store/Prefs.h"
#include "persistence/Constants.h"
#include "persistence/GameDataWatchVideoStore.h"
#include "persistence/PersistentKeys.h"

namespace game {

GameData* GameData::Instance() { return instance.get().get(); }

// Only an empty reference is filled, so a second GameData waking while the first lives does not
// replace it.
void GameData::Awake() {
  if (!instance.get()) instance = engine::Ref<GameData>(this);
}

// Applies to any GameData that starts, not just the instance.
void GameData::Start() { engine::DontDestroyOnLoad(gameObject()); }

int GameData::GetDefultGun() const { return keys::gunDefult.Get(); }
void GameData::SetDefultGun(int gun) { keys::gunDefult.Set(gun); }

// This store names the player key after the player tag.
int GameData::GetPlayer() const {
  // The key text comes from Constants, the default from the shared key, so changing the tag would
  // orphan saved player choices.
  return engine::Prefs::GetInt(Constants::playerTag, keys::player.fallback);
}
void GameData::SetPlayer(int playerIndex) {
  engine::Prefs::SetInt(Constants::playerTag, playerIndex);
}

int GameData::GetPurchasedPlayer() const { return keys::purchaseItem.Get(); }
void GameData::SetPurchasedPlayer(int itemId) { keys::purchaseItem.Set(itemId); }
// The four pairs below differ only in the index, 1 to 4, passed to one indexed key.
int GameData::GetWatchVideo1() const { return keys::getWatchVideo.Get(1); }
void GameData::SetWatchVideo1(int value) { keys::getWatchVideo.Set(1, value); }
int GameData::GetWatchVideo2() const { return keys::getWatchVideo.Get(2); }
void GameData::SetWatchVideo2(int value) { keys::getWatchVideo.Set(2, value); }
int GameData::GetWatchVideo3() const { return keys::getWatchVideo.Get(3); }
void GameData::SetWatchVideo3(int value) { keys::getWatchVideo.Set(3, value); }
int GameData::GetWatchVideo4() const { return keys::getWatchVideo.Get(4); }
void GameData::SetWatchVideo4(int value) { keys::getWatchVideo.Set(4, value); }
int GameData::GetFirestTimeRun() const { return keys::isFirstTimeRun.Get(); }
void GameData::SetFirstTimeRun(int value) { keys::isFirstTimeRun.Set(value); }
int GameData::GetToutial() const { return keys::toturial.Get(); }
void GameData::SetToutial(int num) { keys::toturial.Set(num); }
// GameDataWatchVideoStore falls back to 0 for this setting, so the two classes can disagree until
// a value is stored.
int GameData::GetGraphicLevel() const { return keys::graphicSettingGameData.Get(); }
void GameData::SetGraphicLevel(int num) { keys::graphicSettingGameData.Set(num); }
float GameData::GetVolum() const { return keys::soundVolume.Get(); }
void GameData::SetVolum(float num) { keys::soundVolume.Set(num); }
float GameData::GetSenstivty() const { return keys::senstivity.Get(); }
void GameData::SetSenstivty(float value) { keys::senstivity.Set(value); }
int GameData::GetSelectedGun() const { return keys::selectedGun.Get(); }
void GameData::SetSelectedGun(int num) { keys::selectedGun.Set(num); }
int GameData::GetUnlockChapter() const { return keys::getUnlcokChapter.Get(); }
void GameData::SetUnlockChapter(int num) { keys::getUnlcokChapter.Set(num); }
int GameData::GetPlayFirstTime() const { return keys::getPlayFirstTime.Get(); }
void GameData::SetPlayFirstTime(int num) { keys::getPlayFirstTime.Set(num); }

// Uses nothing of this object, so the effect is the same from any GameData.
void GameData::DeleteData() { GameDataWatchVideoStore::DeleteData(); }

}  // namespace game
