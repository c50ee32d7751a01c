#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Static.h"

namespace game {

// The older accessor set for weapons, players, tutorial and media settings. No current
// screen calls it; it reads and writes the same keys a build that keeps it expects.
class GameData : public engine::Component {
 public:
  // The first GameData created; a later one stays alive but is not the instance.
  static GameData* Instance();

  int GetDefultGun() const;
  void SetDefultGun(int gun);
  int GetPlayer() const;
  void SetPlayer(int playerIndex);
  int GetPurchasedPlayer() const;
  void SetPurchasedPlayer(int itemId);
  int GetWatchVideo1() const;
  void SetWatchVideo1(int value);
  int GetWatchVideo2() const;
  void SetWatchVideo2(int value);
  int GetWatchVideo3() const;
  void SetWatchVideo3(int value);
  int GetWatchVideo4() const;
  void SetWatchVideo4(int value);
  int GetFirestTimeRun() const;
  void SetFirstTimeRun(int value);
  int GetToutial() const;
  void SetToutial(int num);
  int GetGraphicLevel() const;
  void SetGraphicLevel(int num);
  float GetVolum() const;
  void SetVolum(float num);
  float GetSenstivty() const;
  void SetSenstivty(float value);
  int GetSelectedGun() const;
  void SetSelectedGun(int num);
  int GetUnlockChapter() const;
  void SetUnlockChapter(int num);
  int GetPlayFirstTime() const;
  void SetPlayFirstTime(int num);

  void DeleteData();

 protected:
  void Awake() override;
  void Start() override;

 private:
  static inline engine::Static<engine::Ref<GameData>> instance{};
};

}  // namespace game
