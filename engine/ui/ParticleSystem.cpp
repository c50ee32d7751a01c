/*
 * Moves a play clock forward by game time, wrapping it when looping and stopping at the end
 * otherwise.
 */
#include "engine/ui/ParticleSystem.h"

#include <cmath>

#include "engine/Time.h"

namespace engine {

void ParticleSystem::Play() {
  if (playing_ || !isActiveAndEnabled()) return;
  playing_ = true;
  time_ = 0.0f;
}

void ParticleSystem::Stop() {
  playing_ = false;
  time_ = 0.0f;
}

void ParticleSystem::SetPlaying(bool on) {
  if (on == playing_) return;
  if (on)
    Play();
  else
    Stop();
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() {
  if (!playing_) return;
  time_ += Time::deltaTime();
  if (time_ < duration) return;
  // Wrapping keeps the overshoot: 5.2 s into a 5 s cycle becomes 0.2. Zero durations stop instead,
  // as fmod by zero gives NaN.
  if (loop && duration > 0.0f)
    time_ = std::fmod(time_, duration);
  else
    Stop();
}

}  // namespace engine
