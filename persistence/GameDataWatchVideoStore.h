#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"

namespace game {

// The older accessor set as static functions. Same keys as GameData where both have an
// accessor, except that "GraphicSetting" defaults to 0 here.
class GameDataWatchVideoStore : public engine::Component {
 public:
  static int GetDefultGun();
  static void SetDefultGun(int gun);
  static int GetPlayer();
  static void SetPlayer(int playerIndex);
  static int GetPurchasedPlayer();
  static void SetPurchasedPlayer(int itemId);
  static int GetWatchedVideo(int i);
  static void SetWatchedVideo(int videoNo, int value);
  static int GetFirestTimeRun();
  static void SetFirstTimeRun(int value);
  static int GetToutial();
  static void SetToutial(int num);
  static int GetGraphicLevel();
  static void SetGraphicLevel(int num);
  static float GetVolum();
  static void SetVolum(float num);
  static float GetSenstivty();
  static void SetSenstivty(float value);
  static int GetSelectedGun();
  static void SetSelectedGun(int num);
  static int GetCash();
  static void SetCash(int cash);
  // The wallet key, written without the wallet's coin event.
  static int GetCoins();
  static void SetCoins(int coins);
  static int GetCurrentGunIndex();
  static void SetCurrentGunIndex(int gunIdex);
  static int GetGuns();
  static void SetGuns(int GunIndex);
  static int getAmmo();
  static void SetAmmo(int ammo);
  // {0} while "PurchasedItem" is missing or unreadable.
  static std::vector<std::int32_t> GetPurchaseItemList();
  static void SetPurchasedItemList(const std::vector<std::int32_t>& items);

  // Deletes "coins" (lower case, not the wallet), "Guns", "PurchasedItem" and "Ammo".
  static void DeleteData();
};

}  // namespace game
