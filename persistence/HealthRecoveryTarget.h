#pragma once

namespace game {

// The health-recovery panel as the wallet sees it: paid for reward 10 when a component
// implementing it is on an active object.
class HealthRecoveryTarget {
 public:
  virtual ~HealthRecoveryTarget() = default;
  virtual void HealthRecoveryCallBack() = 0;
};

}  // namespace game
