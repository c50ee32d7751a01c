#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioBackend.h"
#include "engine/ui/AudioClip.h"

namespace engine {

// A sound emitter. Headless it keeps what it plays and where playback is, in game time: a
// clip that doesn't loop stops once its length has passed, unless the listener is paused.
class AudioSource : public Component {
 public:
  struct OneShot {
    std::shared_ptr<const AudioClip> clip;
    float volumeScale;
  };

  std::shared_ptr<const AudioClip> clip;
  float pitch = 1.0f;  // playback speed; a playing source follows changes each frame
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  bool music = false;  // plays on the listener's music channel, else on the effects one
  float minDistance = 1.0f;
  float maxDistance = 500.0f;

  float volume() const { return volume_; }
  // Kept in 0..1; what plays follows at once, as it does SetMute.
  void SetVolume(float volume);
  void SetMute(bool muted);
  float spatialBlend() const { return spatialBlend_; }
  // A fully 3D source (1) is heard at volume × minDistance / distance from the listener; any
  // 3D part places the sound, so the speakers pan it, and it follows its object as it plays.
  void SetSpatialBlend(float blend);  // 0 flat, 1 fully 3D; kept in 0..1

  // Starts `clip` from its beginning. Refused, with a warning, without a clip or while the
  // source is disabled or its object inactive.
  void Play();
  // Fires and forgets a clip over whatever plays; refused like Play.
  void PlayOneShot(std::shared_ptr<const AudioClip> oneShotClip, float volumeScale = 1.0f);
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const { return playing_ && !paused_; }
  float time() const { return time_; }  // seconds into the clip
  // The last one-shots played (up to kOneShotsKept), oldest first.
  const std::vector<OneShot>& oneShots() const { return oneShots_; }
  static constexpr std::size_t kOneShotsKept = 32;

 protected:
  void OnEnable() override;
  void OnDisable() override { Stop(); }
  void Update() override;

 private:
  bool CanPlay(const AudioClip* toPlay) const;
  float DistanceFade() const;
  AudioBackend::Voice MakeVoice(float volumeScale = 1.0f) const;

  float volume_ = 1.0f;
  float spatialBlend_ = 0.0f;
  float fade_ = 1.0f;  // the distance fade of what plays, as it started
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0.0f;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
