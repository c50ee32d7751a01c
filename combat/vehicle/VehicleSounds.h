#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/AudioSource.h"

namespace game {

// What a car sounds like, placed on it so far cars are quieter and pan to their side: an
// engine loop whose pitch and level follow its speed and throttle, tyres that scrub on hard
// turns and the handbrake, a burst when nitrous fires, a thump on landing from a jump and a
// knock on every hit by something, louder the harder the impulse.
class VehicleSounds : public engine::Component {
 public:
  // Placed sources on the car's children: the engine and tyre loops, and one for knocks.
  engine::Ref<engine::AudioSource> engineSound, skidSound, knockSound;
  std::string nitrousClip = "nitrous_burst";
  std::string landingClip = "thump";
  std::string impactClip = "impact";

  // Adds the three sources under `car` (a vehicle template being built) and this component.
  static VehicleSounds& AddTo(engine::GameObject& car);

 protected:
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  void FollowEngine(float smoothing);
  void FollowTyres(float smoothing);
  void FollowBoost();
  void FollowLanding(float seconds);
  void Knock(const std::string& clip, float loudness);

  float airSeconds_ = 0.0f;
  float lastKnock_ = -1.0f;
  bool wasBoosting_ = false;
};

}  // namespace game
