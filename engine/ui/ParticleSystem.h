#pragma once

#include "engine/Component.h"

namespace engine {

// A particle effect. Headless it keeps whether it plays and how far into its cycle it is,
// in game time; a system that doesn't loop stops once its duration has passed.
class ParticleSystem : public Component {
 public:
  float duration = 5.0f;
  bool loop = true;
  bool playOnAwake = true;

  // Ignored while the object is inactive or the component disabled; a playing system
  // carries on.
  void Play();
  void Stop();
  // Plays (from the start) when `on` and it is not playing yet, stops when not.
  void SetPlaying(bool on);
  bool isPlaying() const { return playing_; }
  float time() const { return time_; }

 protected:
  void OnEnable() override;
  void OnDisable() override { Stop(); }
  void Update() override;

 private:
  bool playing_ = false;
  float time_ = 0.0f;
};

}  // namespace engine
