#pragma once

#include "engine/Component.h"

namespace game {

// The offer shown when the player drives into the rewarded-video item: play is stopped
// behind it. Watching pays 1000 coins through the wallet's rewarded flow; either way the
// panel then gives back time scale 1 and the driving controls.
class RewardedItemPannel : public engine::Component {
 public:
  void WatchVideo();
  void Skip();

 protected:
  void OnDisable() override;

 private:
  engine::Routine ResumeOncePaid(int coinsBefore);
  void Resume();

  engine::RoutineHandle waiting_;
};

}  // namespace game
