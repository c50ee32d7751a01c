#pragma once

#include <string>

namespace game {

// One achievement record, loaded from assets/Achievements.json. `counts` names the play count
// that feeds a progress record ("kills", "wins", "stunts", "pickups", "coins"); `unit` is how
// much of it makes one step of progress (coins count in thousands).
class Achievement {
 public:
  virtual ~Achievement() = default;

  int id = 0;
  std::string header;
  std::string icon_lock;
  std::string icon_unlock;
  bool isUnlocked = false;
  int targetProgressValue = 0;
  int rewardValue = 0;
  std::string counts;
  int unit = 1;

  bool SetState(bool state) { return isUnlocked = state; }
  bool GetState() const { return isUnlocked; }
  const std::string& GetUnlockedIcon() const { return icon_unlock; }
  const std::string& GetLockedIcon() const { return icon_lock; }
  const std::string& GetHeader() const { return header; }
  int GetID() const { return id; }
  virtual void Reset() { isUnlocked = false; }
};

}  // namespace game
