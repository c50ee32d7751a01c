/*
 * Turns a car's driving state into sound through three sources on child objects. Each frame Update
 * reads the vehicle controller and rigidbody, eases the engine and tyre loops toward their
 * targets, and watches for the start of a boost or a landing. Those two events and collisions go
 * through Knock, which plays one-shots on the third source and drops those that follow too
 * closely. A missing source or component just leaves its sound out.
 */
#include "combat/vehicle/VehicleSounds.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "audio/PlacedSource.h"
#include "engine/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "packages/vehicle/VehicleController.h"

namespace game {
namespace {

constexpr float kHeardWithin = 6.0f;  // metres at full volume; fading beyond
constexpr float kSmoothing = 10.0f;   // per second, toward the target pitch and level
constexpr float kLandingAirSeconds = 0.35f;
constexpr float kKnockGap = 0.12f;        // seconds between two knocks
constexpr float kFullImpulse = 12000.0f;  // newton seconds of the loudest knock
constexpr float kQuietestKnock = 0.08f;

// One wheel down is enough; a car with no wheels counts as airborne.
bool Grounded(const vehicle::VehicleController& car) {
  const auto& wheels = car.wheels();
  return std::any_of(wheels.begin(), wheels.end(),
                     [](const engine::WheelCollider* wheel) { return wheel->isGrounded(); });
}

float Approach(float now, float target, float smoothing) {
  return now + (target - now) * smoothing;
}

}  // namespace

VehicleSounds& VehicleSounds::AddTo(engine::GameObject& car) {
  auto& sounds = car.AddComponent<VehicleSounds>();
  const auto child = [&car](const char* name, const char* clip, bool loop) {
    return &AddPlacedSource(engine::GameObject::Create(name, &car), clip, loop, kHeardWithin);
  };
  sounds.engineSound = child("engineSound", "engine_loop", true);
  sounds.skidSound = child("skidSound", "skid", true);
  // Knock passes its own clip with each one-shot, so this source also serves the boost and landing
  // sounds.
  sounds.knockSound = child("knockSound", "impact", false);
  return sounds;
}

void VehicleSounds::Start() {
  if (engine::AudioSource* engineLoop = engineSound.get()) {
    // The pitch and level FollowEngine aims for at rest with no throttle, so the loop starts
    // without a glide.
    engineLoop->pitch = 0.6f;
    engineLoop->SetVolume(0.3f);
    engineLoop->Play();
  }
}

void VehicleSounds::Update() {
  const float seconds = engine::Time::deltaTime();
  if (seconds <= 0.0f) return;
  // The share of the gap closed this frame, worked out so that frame rate does not matter: 0.02 s
  // gives 1 - e^-0.2, about 0.18, and two frames of 0.01 s together close just as much.
  const float smoothing = 1.0f - std::exp(-seconds * kSmoothing);
  FollowEngine(smoothing);
  FollowTyres(smoothing);
  FollowBoost();
  FollowLanding(seconds);
}

// Revs rise with the road speed and the throttle held; the level mostly with the throttle.
void VehicleSounds::FollowEngine(float smoothing) {
  engine::AudioSource* engineLoop = engineSound.get();
  const auto* car = GetComponent<vehicle::VehicleController>();
  if (!engineLoop || !car) return;
  // From km/h to m/s; the floor of 1 keeps a zero top speed from dividing by zero.
  const float top = std::max(car->tuning.topSpeedKmh / 3.6f, 1.0f);
  const float speed = std::min(std::fabs(car->forwardSpeed()) / top, 1.0f);
  const float throttle =
      std::min(std::fabs(car->input.throttle) + (car->isBoosting() ? 0.5f : 0.0f), 1.0f);
  // The target runs from 0.6 at idle to 0.6 + 1.1 + 0.3 = 2.0 at full speed and throttle; the
  // level below goes from 0.3 to 1.0.
  engineLoop->pitch = Approach(engineLoop->pitch, 0.6f + 1.1f * speed + 0.3f * throttle, smoothing);
  const float level =
      Approach(engineLoop->volume(), 0.3f + 0.45f * throttle + 0.25f * speed, smoothing);
  if (std::fabs(level - engineLoop->volume()) > 0.005f) engineLoop->SetVolume(level);
}

// Sliding sideways on the ground scrubs; so does the handbrake while rolling.
void VehicleSounds::FollowTyres(float smoothing) {
  engine::AudioSource* tyres = skidSound.get();
  const auto* car = GetComponent<vehicle::VehicleController>();
  const auto* body = GetComponent<engine::Rigidbody>();
  if (!tyres || !car || !body) return;
  float scrub = 0.0f;
  if (Grounded(*car)) {
    const float sideways = std::fabs(glm::dot(body->velocity(), transform().right()));
    // Nothing up to 2.5 m/s sideways, full at 8.5: 5.5 m/s gives 0.5, a target level of 0.35.
    scrub = std::clamp((sideways - 2.5f) / 6.0f, 0.0f, 1.0f);
    const float rolling = std::fabs(car->forwardSpeed());
    // The louder of slide and handbrake wins, they do not add up: braking at 9 m/s gives 0.6.
    if (car->input.handbrake && rolling > 3.0f)
      scrub = std::max(scrub, std::min(rolling / 15.0f, 1.0f));
  }
  // A stopped loop counts as level 0, whatever volume it stopped at, so a new skid fades in.
  const float level =
      Approach(tyres->isPlaying() ? tyres->volume() : 0.0f, 0.7f * scrub, smoothing);
  // Easing toward zero only gets closer and closer, so the loop is cut off at 0.02.
  if (level > 0.02f) {
    if (std::fabs(level - tyres->volume()) > 0.005f) tyres->SetVolume(level);
    if (!tyres->isPlaying()) tyres->Play();
  } else if (tyres->isPlaying()) {
    tyres->Stop();
  }
}

void VehicleSounds::FollowBoost() {
  const auto* car = GetComponent<vehicle::VehicleController>();
  const bool boosting = car && car->isBoosting();
  // Only the change from not boosting to boosting sounds, so a long boost gives one burst.
  if (boosting && !wasBoosting_) Knock(nitrousClip, 0.9f);
  wasBoosting_ = boosting;
}

void VehicleSounds::FollowLanding(float seconds) {
  const auto* car = GetComponent<vehicle::VehicleController>();
  // Without wheels Grounded stays false and the air time would grow without end.
  if (!car || car->wheels().empty()) return;
  if (!Grounded(*car)) {
    airSeconds_ += seconds;
    return;
  }
  // Air time sets the loudness: 0.6 s gives 0.5, 1.2 s or more gives 1, and hops up to 0.35 s stay
  // silent.
  if (airSeconds_ > kLandingAirSeconds) Knock(landingClip, std::min(airSeconds_ / 1.2f, 1.0f));
  airSeconds_ = 0.0f;
}

// The impulse of the meeting, from the closing speed and the two masses (a wall or other
// static thing counts as immovable).
void VehicleSounds::OnCollisionEnter(const engine::Collision& collision) {
  const auto* body = GetComponent<engine::Rigidbody>();
  if (!body) return;
  const float own = body->mass();
  const float other = collision.rigidbody ? collision.rigidbody->mass() : 0.0f;
  // Two bodies share the impulse through their reduced mass: 1200 kg each gives 600, so 10 m/s
  // makes 6000, loudness 0.5. The same car against a wall counts its full 1200 and reaches 1.
  const float mass = other > 0.0f ? own * other / (own + other) : own;
  const float impulse = mass * glm::length(collision.relativeVelocity);
  const float loudness = std::min(impulse / kFullImpulse, 1.0f);
  if (loudness >= kQuietestKnock) Knock(impactClip, loudness);
}

void VehicleSounds::Knock(const std::string& clip, float loudness) {
  engine::AudioSource* knocks = knockSound.get();
  const float now = engine::Time::time();
  // The gap is shared by all clips, and a knock inside it is lost, not delayed. The starting -1
  // means none has played yet.
  if (!knocks || !knocks->isActiveAndEnabled() ||
      (lastKnock_ >= 0.0f && now - lastKnock_ < kKnockGap))
    return;
  lastKnock_ = now;
  knocks->PlayOneShot(engine::ClipLibrary::Find(clip), loudness);
}

}  // namespace game
