#include "packages/ai/EnemyDriver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <limits>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Static.h"
#include "engine/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/weapons/Ownership.h"
#include "packages/weapons/WeaponController.h"
#include "packages/weapons/WeaponLauncher.h"
#include "packages/weapons/WeaponMath.h"

namespace ai {
namespace {

using vehicle::DrivingInput;
using vehicle::VehicleController;

constexpr const char* kPlayerTag = "Player";

// Planning: a fresh path this often, or sooner once the target has moved this far, but not
// sooner than the shortest gap after the last plan (a fast target would ask many times a
// second).
constexpr float kReplanSeconds = 0.5f;
constexpr float kReplanDistance = 3.0f;
constexpr float kShortestReplanSeconds = 0.25f;
// A corner counts as passed this close, so the car turns in before reaching it.
constexpr float kCornerReach = 3.0f;
// Steering geometry when the wheels give none.
constexpr float kShortestWheelbase = 0.5f;
constexpr float kDefaultWheelbase = 2.5f;

// Pace in metres per second at a corner that turns 0 and 90 degrees or more, and the least
// it aims for; the braking it can count on, and how far over pace it may go before braking.
constexpr float kStraightSpeed = 40.0f;
constexpr float kTightCornerSpeed = 6.0f;
constexpr float kCreepSpeed = 4.0f;
constexpr float kBraking = 5.0f;
constexpr float kSpeedSlack = 2.0f;
// Farther off the nose than this the car turns on full lock, at corner pace.
constexpr float kFullLockAngle = 45.0f;

// Aggression 0 .. 1: how far out it starts a ram, and from when on it boosts into one. A ram
// needs the target within this many degrees of the nose.
constexpr float kTimidRam = 8.0f;
constexpr float kFierceRam = 30.0f;
constexpr float kRamCone = 20.0f;
constexpr float kBoostAggression = 0.5f;

// A gunner keeps this far off (the timid farther), steering for the point this many degrees
// of bearing round from where it is; within the band of its distance it is where it wants to be.
constexpr float kFarFiringDistance = 40.0f;
constexpr float kNearFiringDistance = 22.0f;
constexpr float kOrbitStep = 40.0f;
constexpr float kOrbitBand = 8.0f;
// A boss's charge is spent once it came this close or has rammed this long; then it swings
// out this far past its target, for at most this long.
constexpr float kChargeHit = 6.0f;
constexpr float kChargeSeconds = 3.0f;
constexpr float kWheelAwayDistance = 30.0f;
constexpr float kWheelAwaySeconds = 3.0f;
// Headway: a driver not this much nearer its goal within this many seconds repositions, to a
// point this far from its target a quarter turn round, for at most this long. A waypoint
// counts as reached this close; points are put on the mesh within the snap distance.
constexpr float kHeadway = 3.0f;
constexpr float kHeadwaySeconds = 4.0f;
constexpr float kRepositionDistance = 25.0f;
constexpr float kRepositionSeconds = 5.0f;
constexpr float kWaypointReached = 5.0f;
constexpr float kSnapDistance = 4.0f;
// A gunner circling this long without a shot (scenery between it and its target) flanks: to
// the first point round its target, at its firing distance, that the scenery does not hide;
// the line counts as clear when a ball of this radius passes along it this high.
constexpr float kNoShotSeconds = 3.0f;
constexpr std::array<float, 4> kFlankBearings{60.0f, -60.0f, 120.0f, -120.0f};
constexpr float kSightBall = 0.3f;
constexpr float kSightHeight = 1.0f;

// Accuracy 0 .. 1: the half-angle of the aim error cone and the delay before the first shot
// once the target is in sight.
constexpr float kWidestAimError = 10.0f;
constexpr float kNarrowestAimError = 0.5f;
constexpr float kSlowestReaction = 1.0f;
constexpr float kQuickestReaction = 0.1f;

// Trouble: slower than this while throttling counts as no progress; how long that (or lying
// tipped over, the up vector this close to level or below) lasts before the car is helped,
// how long it backs off, and how high above the ground a righted car is set.
constexpr float kStuckSpeed = 1.0f;
constexpr float kStuckSeconds = 2.0f;
constexpr float kBackOffSeconds = 1.0f;
constexpr float kTippedUp = 0.25f;
constexpr float kTippedSeconds = 2.0f;
constexpr float kRightingLift = 1.0f;
constexpr float kGroundProbe = 50.0f;

// How often a driver looks whether its launchers have a shot. Drivers are spread over the
// period in the order they start, by the golden ratio, so a wave does not look all at once.
constexpr float kSightSeconds = 0.1f;
// From a car's aim point to the farthest point of its body, bosses' trucks included.
constexpr float kLongestCarReach = 15.0f;
constexpr float kPhaseSpread = 0.618034f;
engine::Static<int> driversStarted;
engine::Static<PathQueries> pathQueries;

// A ray restarts this far past a collider of the car itself, at most this many times.
constexpr float kSkipDistance = 0.05f;
constexpr int kMaxSkips = 8;

float FlatDistance(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Where shots go: the middle of the body box (a car's centre of mass sits low, near the
// bottom of its box), else the centre of mass, else the object's origin.
glm::vec3 AimPoint(const engine::GameObject& object) {
  if (const auto* box = object.GetComponent<engine::BoxCollider>())
    return object.transform().TransformPoint(box->center());
  const auto* body = object.GetComponent<engine::Rigidbody>();
  return body ? body->worldCenterOfMass() : object.transform().position();
}

engine::GameObject* FindPlayer() {
  const std::vector<engine::GameObject*> players = engine::FindGameObjectsWithTag(kPlayerTag);
  return players.empty() ? nullptr : players.front();
}

// A direction at most `coneDegrees` off `direction`, evenly spread over the cone's disc.
glm::vec3 Scatter(glm::vec3 direction, float coneDegrees) {
  const float tilt = glm::radians(coneDegrees) * std::sqrt(engine::Random::value());
  const float spin = engine::Random::Range(0.0f, glm::two_pi<float>());
  const glm::vec3 helper = std::abs(direction.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  const glm::vec3 side = glm::normalize(glm::cross(direction, helper));
  const glm::vec3 lift = glm::cross(side, direction);
  const glm::vec3 off = side * std::cos(spin) + lift * std::sin(spin);
  return glm::normalize(direction * std::cos(tilt) + off * std::sin(tilt));
}

}  // namespace

void EnemyDriver::OnEnable() {
  const int started = driversStarted.get()++;
  const float turn = kPhaseSpread * static_cast<float>(started);
  sightPhase_ = kSightSeconds * (turn - std::floor(turn));
  // Gunners of a wave circle both ways, so they do not all bunch on one side.
  orbitSide_ = started % 2 == 0 ? 1.0f : -1.0f;
  nextSight_ = 0.0;
  ready_.clear();
  carKnown_ = false;
  StartCoroutine(Tactics());
  StartCoroutine(Navigate());
  StartCoroutine(Shoot());
  StartCoroutine(Recover());
}

void EnemyDriver::OnDisable() {
  StopAllCoroutines();
  backingOff_ = false;
  ramming_ = false;
  stuckFor_ = 0.0f;
  tippedFor_ = 0.0f;
  // Without its driver the car coasts instead of holding the last pedal.
  if (auto* car = GetComponent<VehicleController>()) car->input = DrivingInput{};
}

void EnemyDriver::FixedUpdate() {
  VehicleController* car = Car();
  if (!car) return;
  WatchForTrouble(*car);
  WatchHeadway();
  if (backingOff_) {
    car->input = DrivingInput{.throttle = -1.0f, .steering = backOffSteering_};
    return;
  }
  car->input = Chase(*car);
}

engine::Routine EnemyDriver::Navigate() {
  // Cars spawned together would otherwise all plan on the same frame.
  float interval = engine::Random::Range(0.0f, kReplanSeconds);
  while (true) {
    if (!target) target = FindPlayer();
    Plan();
    const float due = engine::Time::time() + interval;
    const float earliest = engine::Time::time() + kShortestReplanSeconds;
    interval = kReplanSeconds;
    // After a plan that found no path, moving targets (a car in the air) ask again only on
    // the clock.
    co_await engine::Wait::Until([this, due, earliest] {
      const float now = engine::Time::time();
      return now >= due || replanNow_ || (!lastPlanFailed_ && now >= earliest && TargetMoved());
    });
  }
}

engine::Routine EnemyDriver::Tactics() {
  while (true) {
    Switch(Engage());
    co_await engine::Wait::Until([this] {
      return sinceHeadway_ >= kHeadwaySeconds || noShotFor_ >= kNoShotSeconds || ChargeSpent() ||
             Engage() != manoeuvre_;
    });
    if (!target || Engage() != manoeuvre_) continue;
    const glm::vec3 prey = target->transform().position();
    double until = engine::Time::time();
    if (noShotFor_ >= kNoShotSeconds) {
      Switch(Manoeuvre::Reposition, FlankPoint(prey));
      until += kRepositionSeconds;
    } else if (sinceHeadway_ >= kHeadwaySeconds) {
      Switch(Manoeuvre::Reposition, PointBeside(prey, kRepositionDistance, 90.0f * orbitSide_));
      orbitSide_ = -orbitSide_;  // stuck again, it tries the other side
      until += kRepositionSeconds;
    } else {
      // Through and out the far side, to turn for the next charge.
      Switch(Manoeuvre::WheelAway, PointBeside(prey, kWheelAwayDistance, 180.0f));
      until += kWheelAwaySeconds;
    }
    co_await engine::Wait::Until([this, until] {
      return engine::Time::time() >= until ||
             FlatDistance(transform().position(), waypoint_) < kWaypointReached;
    });
  }
}

engine::Routine EnemyDriver::Shoot() {
  while (true) {
    co_await engine::Wait::Until([this] {
      if (SightDue()) LookForShots();
      return !ready_.empty();
    });
    const float accuracy = SoundProfile().accuracy;
    co_await engine::Wait::Seconds(kSlowestReaction +
                                   (kQuickestReaction - kSlowestReaction) * accuracy);
    // Every step at what the last look saw, until a look finds no shot.
    LookForShots();
    while (!ready_.empty()) {
      weapons::WeaponController* arms = Weapons();
      if (!arms || !target) break;
      for (int index : ready_)
        if (weapons::WeaponLauncher* launcher = arms->GetLauncher(index)) {
          Aim(*launcher);
          arms->Fire(index);
        }
      co_await engine::Wait::FixedStep();
      if (SightDue()) LookForShots();
    }
    ready_.clear();
  }
}

engine::Routine EnemyDriver::Recover() {
  while (true) {
    co_await engine::Wait::Until(
        [this] { return tippedFor_ >= kTippedSeconds || stuckFor_ >= kStuckSeconds; });
    if (tippedFor_ >= kTippedSeconds) {
      SetUpright();
      continue;
    }
    const auto* car = GetComponent<VehicleController>();
    const float steering = car ? car->input.steering : 0.0f;
    // Steering the other way while reversing swings the nose toward where it wanted to go.
    backOffSteering_ = steering > 0.0f ? -1.0f : 1.0f;
    backingOff_ = true;
    co_await engine::Wait::Seconds(kBackOffSeconds);
    backingOff_ = false;
    stuckFor_ = 0.0f;
  }
}

VehicleController* EnemyDriver::Car() {
  if (!carKnown_ || carTreeVersion_ != gameObject().treeVersion()) {
    car_ = GetComponent<VehicleController>();
    carTreeVersion_ = gameObject().treeVersion();
    carKnown_ = true;
  }
  VehicleController* car = car_;
  if (!car && !warnedNoCar_)
    engine::Log::Error("EnemyDriver on '" + gameObject().name +
                       "' has no VehicleController to drive");
  warnedNoCar_ = warnedNoCar_ || !car;
  return car;
}

PathQueries EnemyDriver::PathQueryCounts() { return pathQueries; }

void EnemyDriver::Plan() {
  corners_.clear();
  nextCorner_ = 1;
  replanNow_ = false;
  if (!target) return;
  const glm::vec3 from = transform().position();
  plannedFor_ = target->transform().position();
  const glm::vec3 goal = Goal();
  ++pathQueries->requests;
  lastPlanFailed_ = !engine::NavMesh::CalculatePath(from, goal, planned_);
  reachable_ = !lastPlanFailed_ && planned_.status == engine::NavMeshPathStatus::PathComplete;
  if (!lastPlanFailed_) {
    corners_.swap(planned_.corners);
    warnedNoPath_ = false;
  } else {
    ++pathQueries->failures;
    if (!warnedNoPath_) {
      noPathWarning_.assign("EnemyDriver on '")
          .append(gameObject().name)
          .append("' finds no navigation path to its target; driving straight at it");
      engine::Log::Warning(noPathWarning_);
    }
    warnedNoPath_ = true;
    corners_ = {from, goal};
  }
  AdvanceCorners();
}

Manoeuvre EnemyDriver::Engage() {
  switch (SoundProfile().role) {
    case DriverRole::Gunner:
      return Armed() ? Manoeuvre::Orbit : Manoeuvre::Close;
    case DriverRole::Boss:
      return Manoeuvre::Charge;
    case DriverRole::Rammer:
      break;
  }
  return Manoeuvre::Close;
}

// A spawning group switches the launchers on after the car has started, so this is asked
// again while it drives.
bool EnemyDriver::Armed() {
  const weapons::WeaponController* arms = Weapons();
  if (!arms) return false;
  for (int i = 0; i < static_cast<int>(arms->launchers.size()); ++i)
    if (const weapons::WeaponLauncher* launcher = arms->GetLauncher(i);
        launcher && launcher->isActiveAndEnabled())
      return true;
  return false;
}

// Where the manoeuvre heads now.
glm::vec3 EnemyDriver::Goal() {
  switch (manoeuvre_) {
    case Manoeuvre::Orbit:
      return OrbitPoint();
    case Manoeuvre::WheelAway:
    case Manoeuvre::Reposition:
      return waypoint_;
    case Manoeuvre::Close:
    case Manoeuvre::Charge:
      break;
  }
  return target->transform().position();
}

glm::vec3 EnemyDriver::OrbitPoint() {
  return PointBeside(target->transform().position(), FiringDistance(), kOrbitStep * orbitSide_);
}

// The point `distance` from `around` on the bearing from it to this car turned by `degrees`
// (anticlockwise seen from above), on the mesh: pulled in toward `around` where it would lie
// past the arena's edge, and `around` itself when nothing on that bearing is on the mesh.
glm::vec3 EnemyDriver::PointBeside(glm::vec3 around, float distance, float degrees) const {
  glm::vec3 bearing = transform().position() - around;
  bearing.y = 0.0f;
  if (glm::length(bearing) < 1e-3f) bearing = -transform().forward();
  bearing.y = 0.0f;
  bearing = glm::length(bearing) < 1e-3f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::normalize(bearing);
  const float turn = glm::radians(degrees);
  const glm::vec3 turned(bearing.x * std::cos(turn) - bearing.z * std::sin(turn), 0.0f,
                         bearing.x * std::sin(turn) + bearing.z * std::cos(turn));
  engine::NavMeshHit onMesh;
  for (float share : {1.0f, 0.7f, 0.4f})
    if (engine::NavMesh::SamplePosition(around + turned * (distance * share), kSnapDistance,
                                        onMesh))
      return onMesh.position;
  return around;
}

glm::vec3 EnemyDriver::FlankPoint(glm::vec3 prey) {
  for (float bearing : kFlankBearings) {
    const glm::vec3 point = PointBeside(prey, FiringDistance(), bearing * orbitSide_);
    if (ClearLine(prey, point)) return point;
  }
  return PointBeside(prey, kRepositionDistance, 90.0f * orbitSide_);
}

// No scenery between the two points, seen from a car's height; cars do not count.
bool EnemyDriver::ClearLine(glm::vec3 from, glm::vec3 to) {
  const glm::vec3 lift(0.0f, kSightHeight, 0.0f);
  const glm::vec3 line = to - from;
  const float length = glm::length(line);
  engine::RaycastHit hit;
  return length < 1e-3f ||
         !engine::Physics::SphereCastStatic(from + lift, kSightBall, line / length, length, hit);
}

void EnemyDriver::Switch(Manoeuvre next, glm::vec3 waypoint) {
  manoeuvre_ = next;
  waypoint_ = waypoint;
  bestGoalDistance_ = std::numeric_limits<float>::infinity();
  sinceHeadway_ = 0.0f;
  chargingFor_ = 0.0f;
  closestInCharge_ = std::numeric_limits<float>::infinity();
  noShotFor_ = 0.0f;
  replanNow_ = true;
}

// Doing what its role wants where it is: a rammer or a boss close enough to ram, a gunner
// at its firing distance.
bool EnemyDriver::Engaged() {
  const float distance = FlatDistance(transform().position(), target->transform().position());
  switch (manoeuvre_) {
    case Manoeuvre::Close:
    case Manoeuvre::Charge:
      return distance < RamDistance();
    case Manoeuvre::Orbit:
      return std::abs(distance - FiringDistance()) < kOrbitBand;
    case Manoeuvre::WheelAway:
    case Manoeuvre::Reposition:
      break;
  }
  return false;
}

void EnemyDriver::WatchHeadway() {
  if (!target) return;
  const float step = engine::Time::deltaTime();
  const bool circlingBlind = manoeuvre_ == Manoeuvre::Orbit && Engaged() && ready_.empty();
  noShotFor_ = circlingBlind ? noShotFor_ + step : 0.0f;
  if (manoeuvre_ == Manoeuvre::Charge) {
    closestInCharge_ = std::min(
        closestInCharge_, FlatDistance(transform().position(), target->transform().position()));
    if (ramming_) chargingFor_ += step;
  }
  const float distance = FlatDistance(transform().position(), Goal());
  if (Engaged() || distance < bestGoalDistance_ - kHeadway) {
    bestGoalDistance_ = distance;
    sinceHeadway_ = 0.0f;
    return;
  }
  sinceHeadway_ += step;
}

bool EnemyDriver::ChargeSpent() const {
  return manoeuvre_ == Manoeuvre::Charge &&
         (closestInCharge_ < kChargeHit || chargingFor_ >= kChargeSeconds);
}

bool EnemyDriver::TargetMoved() const {
  return target && FlatDistance(target->transform().position(), plannedFor_) > kReplanDistance;
}

DrivingInput EnemyDriver::Chase(const VehicleController& car) {
  ramming_ = false;
  if (!target) return DrivingInput{.brake = 1.0f};
  AdvanceCorners();
  DrivingInput input;
  if (!OnFinalLeg()) {
    const glm::vec3 corner = corners_[nextCorner_];
    input.steering = SteerToward(corner, car);
    Pace(car, corner, 0.0f, input);
    return input;
  }
  const bool attacking = manoeuvre_ == Manoeuvre::Close || manoeuvre_ == Manoeuvre::Charge;
  const glm::vec3 prey = target->transform().position();
  // A target off the mesh is waited for where the path ends, not pushed at through a wall.
  // (A target given since the last plan has no path yet.)
  const glm::vec3 goal = !attacking                       ? Goal()
                         : reachable_ || corners_.empty() ? prey
                                                          : corners_.back();
  input.steering = SteerToward(goal, car);
  if (attacking && reachable_) {
    Attack(car, prey, input);
    return input;
  }
  Pace(car, goal, 0.0f, input);
  return input;
}

// Rams when near enough and facing the target, else closes in at a pace it can still turn at.
void EnemyDriver::Attack(const VehicleController& car, glm::vec3 prey, DrivingInput& input) {
  const float distance = FlatDistance(transform().position(), prey);
  ramming_ = distance < RamDistance() && OffNose(prey) < kRamCone;
  if (!ramming_) {
    Pace(car, prey, 0.0f, input);
    return;
  }
  input.throttle = 1.0f;
  input.boost = manoeuvre_ == Manoeuvre::Charge || SoundProfile().aggression >= kBoostAggression;
}

// Degrees between the car's nose and the point, seen from above.
float EnemyDriver::OffNose(glm::vec3 point) const {
  const glm::vec3 local = transform().InverseTransformPoint(point);
  return glm::degrees(std::atan2(std::abs(local.x), local.z));
}

void EnemyDriver::AdvanceCorners() {
  const glm::vec3 position = transform().position();
  while (!OnFinalLeg() && FlatDistance(position, corners_[nextCorner_]) < kCornerReach)
    ++nextCorner_;
}

// Throttle up to, or brake down to, a speed from which the car can still slow to the pace of
// the next corner (or stop `stopShort` before the goal) in the distance left.
void EnemyDriver::Pace(const VehicleController& car, glm::vec3 goal, float stopShort,
                       DrivingInput& input) const {
  const float left = std::max(0.0f, FlatDistance(transform().position(), goal) - stopShort);
  const float cornerSpeed = CornerSpeed();
  const float allowed =
      std::max(kCreepSpeed, std::sqrt(cornerSpeed * cornerSpeed + 2.0f * kBraking * left));
  const float pace =
      OffNose(goal) > kFullLockAngle ? std::min(allowed, kTightCornerSpeed) : allowed;
  const float speed = car.forwardSpeed();
  if (speed > pace + kSpeedSlack) {
    input.brake = 1.0f;
    return;
  }
  // Less throttle in a tight turn keeps the tyres gripping.
  if (speed < pace) input.throttle = 1.0f - 0.5f * std::abs(input.steering);
}

float EnemyDriver::CornerSpeed() const {
  if (OnFinalLeg()) return 0.0f;
  const glm::vec3 corner = corners_[nextCorner_];
  const glm::vec3 in = corner - corners_[nextCorner_ - 1];
  const glm::vec3 out = corners_[nextCorner_ + 1] - corner;
  const float lengths = std::hypot(in.x, in.z) * std::hypot(out.x, out.z);
  if (lengths < 1e-4f) return kStraightSpeed;
  const float cosine = std::clamp((in.x * out.x + in.z * out.z) / lengths, -1.0f, 1.0f);
  const float sharpness = std::min(1.0f, glm::degrees(std::acos(cosine)) / 90.0f);
  return kStraightSpeed + (kTightCornerSpeed - kStraightSpeed) * sharpness;
}

// Pure pursuit: the wheel angle whose arc runs through the point. Past 45 degrees off the nose
// that arc would swing out beyond the point (into the wall behind a corner), so turn on full
// lock until it is nearer ahead.
float EnemyDriver::SteerToward(glm::vec3 point, const VehicleController& car) {
  const glm::vec3 local = transform().InverseTransformPoint(point);
  const float reach = std::hypot(local.x, local.z);
  if (reach < 1e-3f) return 0.0f;
  if (OffNose(point) > kFullLockAngle) return local.x < 0.0f ? -1.0f : 1.0f;
  const float wheelAngle = std::atan(2.0f * Wheelbase(car) * (local.x / reach) / reach);
  const float maxAngle = std::max(car.tuning.maxSteerAngle, 1.0f);
  return std::clamp(glm::degrees(wheelAngle) / maxAngle, -1.0f, 1.0f);
}

// Measured once: wheels stay where the template put them.
float EnemyDriver::Wheelbase(const VehicleController& car) {
  if (wheelbase_ > 0.0f) return wheelbase_;
  float front = 0.0f;
  float rear = 0.0f;
  for (const engine::WheelCollider* wheel : car.wheels()) {
    const float z = transform().InverseTransformPoint(wheel->transform().position()).z;
    front = std::max(front, z);
    rear = std::min(rear, z);
  }
  wheelbase_ = front - rear > kShortestWheelbase ? front - rear : kDefaultWheelbase;
  return wheelbase_;
}

// Bosses start their charges from as far out as the fiercest.
float EnemyDriver::RamDistance() {
  if (SoundProfile().role == DriverRole::Boss) return kFierceRam;
  return kTimidRam + (kFierceRam - kTimidRam) * SoundProfile().aggression;
}

float EnemyDriver::FiringDistance() {
  return kFarFiringDistance +
         (kNearFiringDistance - kFarFiringDistance) * SoundProfile().aggression;
}

// Settings made in code get the checks that template data gets.
const DriverProfile& EnemyDriver::SoundProfile() {
  const DriverProfile defaults;
  const auto share = [](float value, float fallback) {
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : fallback;
  };
  const DriverProfile sound{share(profile.aggression, defaults.aggression),
                            share(profile.accuracy, defaults.accuracy), profile.role};
  if (sound.aggression != profile.aggression || sound.accuracy != profile.accuracy) {
    engine::Log::Warning("EnemyDriver on '" + gameObject().name +
                         "': aggression and accuracy must lie in 0..1; using " +
                         std::to_string(sound.aggression) + " and " +
                         std::to_string(sound.accuracy));
    profile = sound;
  }
  return profile;
}

void EnemyDriver::WatchForTrouble(const VehicleController& car) {
  const float step = engine::Time::deltaTime();
  const bool tipped = transform().up().y < kTippedUp;
  tippedFor_ = tipped ? tippedFor_ + step : 0.0f;
  const bool noProgress = !backingOff_ && !tipped && car.input.throttle > 0.1f &&
                          std::abs(car.forwardSpeed()) < kStuckSpeed;
  stuckFor_ = noProgress ? stuckFor_ + step : 0.0f;
}

void EnemyDriver::SetUpright() {
  engine::Transform& pose = transform();
  const glm::vec3 position = pose.position();
  glm::vec3 heading = pose.forward();
  if (std::hypot(heading.x, heading.z) < 0.1f) heading = pose.up();  // nose straight down
  const float yaw = std::atan2(heading.x, heading.z);
  engine::RaycastHit ground;
  const float groundY = CastPastSelf(position, {0.0f, -1.0f, 0.0f}, kGroundProbe, ground)
                            ? ground.point.y
                            : position.y;
  pose.SetRotation(glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
  pose.SetPosition({position.x, groundY + kRightingLift, position.z});
  if (auto* body = GetComponent<engine::Rigidbody>()) {
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
  tippedFor_ = 0.0f;
  stuckFor_ = 0.0f;
  engine::Log::Info("EnemyDriver: '" + gameObject().name + "' was tipped over; set it upright");
}

// The first hit along the ray on anything but this car.
bool EnemyDriver::CastPastSelf(glm::vec3 from, glm::vec3 direction, float length,
                               engine::RaycastHit& hit) const {
  float travelled = 0.0f;
  for (int skips = 0; skips <= kMaxSkips && travelled < length; ++skips) {
    if (!engine::Physics::Raycast(from + direction * travelled, direction, length - travelled, hit))
      return false;
    if (!weapons::BelongsTo(hit.collider->gameObject(), &gameObject())) return true;
    travelled += hit.distance + kSkipDistance;
  }
  return false;
}

bool EnemyDriver::SightDue() const { return engine::Time::time() >= nextSight_; }

void EnemyDriver::LookForShots() {
  const double now = engine::Time::time();
  nextSight_ = now + kSightSeconds - std::fmod(now + kSightSeconds - sightPhase_, kSightSeconds);
  ready_.clear();
  weapons::WeaponController* arms = Weapons();
  if (!arms || !target) return;
  for (int i = 0; i < static_cast<int>(arms->launchers.size()); ++i) {
    const weapons::WeaponLauncher* launcher = arms->GetLauncher(i);
    if (launcher && HasAShot(*launcher)) ready_.push_back(i);
  }
}

// Switched on, and the first thing a ray from its muzzle toward the target meets within its
// range is the target.
bool EnemyDriver::HasAShot(const weapons::WeaponLauncher& launcher) const {
  if (!launcher.isActiveAndEnabled()) return false;
  const glm::vec3 muzzle = launcher.muzzlePoint().transform().position();
  const glm::vec3 toTarget = AimPoint(*target) - muzzle;
  const float distance = glm::length(toTarget);
  // Farther than the range by more than any car's reach, no part of the target is in range.
  if (distance < 1e-3f || distance > launcher.range + kLongestCarReach) return false;
  engine::RaycastHit hit;
  return CastPastSelf(muzzle, glm::normalize(toTarget), launcher.range, hit) &&
         weapons::BelongsTo(hit.collider->gameObject(), target.get());
}

void EnemyDriver::Aim(weapons::WeaponLauncher& launcher) {
  engine::Transform& muzzle = launcher.muzzlePoint().transform();
  const glm::vec3 direction = glm::normalize(AimPoint(*target) - muzzle.position());
  const float accuracy = SoundProfile().accuracy;
  const float cone = kWidestAimError + (kNarrowestAimError - kWidestAimError) * accuracy;
  muzzle.SetRotation(weapons::LookRotation(Scatter(direction, cone)));
}

weapons::WeaponController* EnemyDriver::Weapons() {
  VehicleController* car = Car();
  return car ? car->weaponController<weapons::WeaponController>() : nullptr;
}

}  // namespace ai
