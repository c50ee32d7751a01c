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

// What a driver is doing at the moment.
enum class Manoeuvre {
  Close,       // a rammer running at its target
  Orbit,       // a gunner circling its target at its firing distance
  Charge,      // a boss running at its target, boosting
  WheelAway,   // a boss swinging out past its target before the next charge
  Reposition,  // no headway for a while: off to a fresh spot beside the target
};

// The brain of an enemy car, next to its VehicleController: drives its role (DriverProfile)
// along navigation paths, rams when close and facing its target, shoots it with the car's
// switched-on launchers, finds another way when it makes no headway, and gets the car going
// again when it is stuck or tipped over. It steers only through the car's driving input;
// setting a tipped car back on its wheels is the exception.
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
  Manoeuvre manoeuvre() const { return manoeuvre_; }
  // How far a gunner keeps from its target.
  float FiringDistance();
  static PathQueries PathQueryCounts();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  engine::Routine Navigate();
  engine::Routine Tactics();
  engine::Routine Shoot();
  engine::Routine Recover();

  vehicle::VehicleController* Car();
  void Plan();
  bool TargetMoved() const;
  Manoeuvre Engage();
  bool Armed();
  glm::vec3 Goal();
  glm::vec3 OrbitPoint();
  glm::vec3 PointBeside(glm::vec3 around, float distance, float degrees) const;
  glm::vec3 FlankPoint(glm::vec3 prey);
  static bool ClearLine(glm::vec3 from, glm::vec3 to);
  void Switch(Manoeuvre next, glm::vec3 waypoint = glm::vec3(0.0f));
  bool Engaged();
  void WatchHeadway();
  bool ChargeSpent() const;
  vehicle::DrivingInput Chase(const vehicle::VehicleController& car);
  void Attack(const vehicle::VehicleController& car, glm::vec3 prey, vehicle::DrivingInput& input);
  void AdvanceCorners();
  bool OnFinalLeg() const { return nextCorner_ + 1 >= corners_.size(); }
  void Pace(const vehicle::VehicleController& car, glm::vec3 goal, float stopShort,
            vehicle::DrivingInput& input) const;
  float CornerSpeed() const;
  float SteerToward(glm::vec3 point, const vehicle::VehicleController& car);
  float OffNose(glm::vec3 point) const;
  float Wheelbase(const vehicle::VehicleController& car);
  float RamDistance();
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
  bool reachable_ = false;       // the path ends at the goal, not short of it
  bool lastPlanFailed_ = false;  // then only the clock plans again, not the target's moves
  bool replanNow_ = false;       // the manoeuvre changed
  Manoeuvre manoeuvre_ = Manoeuvre::Close;
  glm::vec3 waypoint_{0.0f};  // where a wheel-away or a reposition heads
  float orbitSide_ = 1.0f;    // +1 circles anticlockwise seen from above, -1 clockwise
  float bestGoalDistance_ = 0.0f;
  float sinceHeadway_ = 0.0f;  // seconds since it last came nearer its goal
  float chargingFor_ = 0.0f;
  float closestInCharge_ = 0.0f;
  float noShotFor_ = 0.0f;  // seconds a gunner at its distance has had no shot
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
