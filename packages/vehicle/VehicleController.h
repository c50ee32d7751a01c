#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/LiveList.h"
#include "engine/Object.h"
#include "engine/Static.h"

namespace engine {
class Rigidbody;
class WheelCollider;
}  // namespace engine

namespace vehicle {

// What the driver asks for. The player's controls, bots and the AI all write it.
struct DrivingInput {
  float throttle = 0.0f;  // -1 full reverse .. 1 full ahead
  float brake = 0.0f;     // 0 .. 1
  float steering = 0.0f;  // -1 left .. 1 right
  bool handbrake = false;
  bool boost = false;  // nitrous, while the tank holds some
};

// The control screen that feeds the input; both end up in the same DrivingInput.
enum class InputMode { TouchButtons = 0, SteeringWheel = 2 };

enum class DriveWheels { Front, Rear, All };

struct VehicleTuning {
  float engineForce = 6000.0f;     // newtons at the driven wheels together
  float brakeForce = 12000.0f;     // newtons at all wheels together
  float maxSteerAngle = 30.0f;     // degrees at the front wheels
  float topSpeedKmh = 160.0f;      // the engine stops pushing beyond it
  float nitrousForce = 6000.0f;    // newtons forward while boosting
  float nitrousPerSecond = 20.0f;  // tank drained while boosting
  float grip = 1.5f;               // tyre friction coefficient
  DriveWheels drive = DriveWheels::Rear;
};

// Drives the Rigidbody of its object on the WheelColliders among its children (front
// wheels, ahead of the object's origin, steer). Also keeps the nitrous tank, a dent amount
// that rams increase for the renderer, and the flags the game sets on a vehicle.
class VehicleController final : public engine::Component {
 public:
  VehicleController();
  VehicleController(const VehicleController& other);
  ~VehicleController() override;

  DrivingInput input;
  VehicleTuning tuning;
  InputMode inputMode = InputMode::TouchButtons;
  float nitrous = 100.0f;  // the tank, 0 .. 100
  bool repairNow = false;  // set to have the body's dents repaired on the next frame
  bool cutScenePlayed = false;

  // 0 intact .. 1 badly dented.
  float deformation() const { return deformation_; }
  // Forwarded to the Rigidbody: a local point in the object's frame.
  glm::vec3 centerOfMass() const;
  void SetCenterOfMass(glm::vec3 local);
  // The active wheels among the children, in tree order; found again only once the object
  // tree has changed.
  const std::vector<engine::WheelCollider*>& wheels() const;
  // Metres per second along the vehicle's forward; negative while reversing.
  float forwardSpeed() const;
  bool isBoosting() const { return boosting_; }
  // The object's tag when the vehicle was created.
  const std::string& creationTag() const { return creationTag_; }

  // The enabled vehicles, in the order they were enabled: watching every car needs no walk of
  // the scene.
  static const std::vector<engine::Ref<VehicleController>>& All() { return live.All(); }

  // The weapon controller among the children (the weapon package's type), found on the
  // first ask and looked up again once it is gone.
  template <class Weapons>
  Weapons* weaponController() {
    if (auto* known = dynamic_cast<Weapons*>(weapons_.get())) return known;
    Weapons* found = gameObject().GetComponentInChildren<Weapons>();
    weapons_ = found;
    return found;
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  struct Rig;

  DrivingInput SafeInput();
  bool EnsureRig(engine::Rigidbody& body, const std::vector<engine::WheelCollider*>& wheels);
  void SetWheelControls(const DrivingInput& in, const std::vector<engine::WheelCollider*>& wheels);
  // Hands each wheel's settings and controls to Bullet's vehicle.
  void PushWheels(const engine::Rigidbody& body, const std::vector<engine::WheelCollider*>& wheels,
                  float seconds);
  void Boost(const DrivingInput& in, engine::Rigidbody& body, float seconds);
  // What is read from the object tree, kept while the tree stays as it was.
  struct Parts {
    std::uint64_t treeVersion = 0;
    bool known = false;
    engine::Rigidbody* body = nullptr;
    std::vector<engine::WheelCollider*> wheels;
    std::vector<bool> front;  // per wheel: ahead of the object's origin, so it steers
  };
  const Parts& parts() const;
  engine::Rigidbody* Body() const { return parts().body; }
  bool IsDriven(bool front) const;

  mutable Parts parts_;
  std::unique_ptr<Rig> rig_;
  engine::Ref<engine::Component> weapons_;
  std::string creationTag_;
  float deformation_ = 0.0f;
  bool boosting_ = false;
  bool warnedNoBody_ = false;
  bool warnedBadInput_ = false;

  inline static engine::LiveList<VehicleController> live;
};

}  // namespace vehicle
