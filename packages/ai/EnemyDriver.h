#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "packages/ai/DriverProfile.h"

namespace engine {
struct RaycastHit;
}

namespace vehicle {
class VehicleController;
struct DrivingInput;
}  // namespace vehicle

namespace weapons {
class WeaponController;
class WeaponLauncher;
}  // namespace weapons

namespace ai {

// How often the enemy drivers asked for a navigation path since the engine started, and how
// many of those asks found none.
struct PathQueries {
  long long requests = 0;
  long long failures = 0;
};

// The brain of an enemy car, next to its VehicleController: chases the target along
// navigation paths, rams it when close and facing it, shoots it with the car's switched-on
// launchers, and gets the car going again when it is stuck or tipped over. It steers only
// through the car's driving input; setting a tipped car back on its wheels is the exception.
class EnemyDriver : public engine::Component {
 public:
  EnemyDriver() = default;
  // Copies carry the settings; every copy plans and watches for itself.
  EnemyDriver(const EnemyDriver& other)
      : Component(other), profile(other.profile), target(other.target) {}

  DriverProfile profile;
  // Whom it hunts; while empty it looks for the object tagged "Player".
  engine::Ref<engine::GameObject> target;

  // The corners of the current path, the car's own position first.
  const std::vector<glm::vec3>& path() const { return corners_; }
  bool isRamming() const { return ramming_; }
  bool isBackingOff() const { return backingOff_; }
  static PathQueries PathQueryCounts();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  engine::Routine Navigate();
  engine::Routine Shoot();
  engine::Routine Recover();

  vehicle::VehicleController* Car();
  void Plan();
  bool TargetMoved() const;
  vehicle::DrivingInput Chase(const vehicle::VehicleController& car);
  void AdvanceCorners();
  bool OnFinalLeg() const { return nextCorner_ + 1 >= corners_.size(); }
  void Pace(const vehicle::VehicleController& car, glm::vec3 goal, float stopShort,
            vehicle::DrivingInput& input) const;
  float CornerSpeed() const;
  float SteerToward(glm::vec3 point, const vehicle::VehicleController& car);
  float OffNose(glm::vec3 point) const;
  float Wheelbase(const vehicle::VehicleController& car);
  float RamDistance();
  float HoldDistance();
  const DriverProfile& SoundProfile();

  void WatchForTrouble(const vehicle::VehicleController& car);
  void SetUpright();
  bool CastPastSelf(glm::vec3 from, glm::vec3 direction, float length,
                    engine::RaycastHit& hit) const;

  // Looks again at most every kSightSeconds, on this driver's own phase of that period;
  // between looks `ready_` holds what the last one saw.
  bool SightDue() const;
  void LookForShots();
  bool HasAShot(const weapons::WeaponLauncher& launcher) const;
  void Aim(weapons::WeaponLauncher& launcher);
  weapons::WeaponController* Weapons();

  std::vector<int> ready_;  // launchers with a shot at the last look
  double nextSight_ = 0.0;  // game time of the next look
  float sightPhase_ = 0.0f;
  vehicle::VehicleController* car_ = nullptr;  // looked up again when the tree changes
  std::uint64_t carTreeVersion_ = 0;
  bool carKnown_ = false;
  std::vector<glm::vec3> corners_;
  engine::NavMeshPath planned_;  // swapped with corners_, so both keep their room
  std::size_t nextCorner_ = 0;
  glm::vec3 plannedFor_{0.0f};
  float wheelbase_ = 0.0f;
  bool ramming_ = false;
  bool backingOff_ = false;
  float backOffSteering_ = 0.0f;
  float stuckFor_ = 0.0f;
  float tippedFor_ = 0.0f;
  bool warnedNoCar_ = false;
  bool warnedNoPath_ = false;
  std::string noPathWarning_;  // written in place: a repeated warning reuses its room
};

}  // namespace ai
