/*
 * Puts the listener's settings on every playback request and passes it to whichever back end is
 * installed. The public calls fill in master and channel on their own copy of the voice, then hand
 * it to the protected virtuals that a back end implements. While the listener is paused new sounds
 * are dropped, but stops, volume changes and moves still go through.
 */
#include "engine/audio/AudioBackend.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Static.h"
#include "engine/audio/OpenAlAudio.h"
#include "engine/platform/Paths.h"
#include "engine/ui/AudioListener.h"

namespace engine {
namespace {

class NullAudioBackend : public AudioBackend {
 protected:
  void StartClip(const void*, const std::string&, const Voice&) override {}
  void StopClip(const void*) override {}
  void StartOneShot(const std::string&, const Voice&) override {}
};

Static<std::shared_ptr<AudioBackend>> current;

// Overwrites whatever the caller left in master and channel. Both stay raw slider settings here;
// no taper is applied.
AudioBackend::Voice Heard(AudioBackend::Voice voice) {
  voice.master = AudioListener::volume.get();
  voice.channel =
      voice.music ? AudioListener::musicVolume.get() : AudioListener::effectsVolume.get();
  return voice;
}

}  // namespace

float AudioBackend::Taper(float setting) {
  constexpr float kRangeDb = 40.0f;
  const float full = std::pow(10.0f, kRangeDb / 20.0f);
  // std::clamp would let NaN through, so NaN becomes silence first.
  const float clamped = std::isnan(setting) ? 0.0f : std::clamp(setting, 0.0f, 1.0f);
  // Half way gives (10 - 1) / (100 - 1) = 0.09. Subtracting 1 makes a setting of 0 exactly silent
  // instead of -40 dB.
  return (std::pow(10.0f, clamped * kRangeDb / 20.0f) - 1.0f) / (full - 1.0f);
}

AudioBackend& AudioBackend::Current() {
  static NullAudioBackend silent;
  return current.get() ? *current.get() : silent;
}

void AudioBackend::SetCurrent(std::shared_ptr<AudioBackend> backend) {
  current = std::move(backend);
}

bool AudioBackend::OpenSpeakers(const std::filesystem::path& soundsDir) {
  auto speakers = OpenAlAudio::OpenDevice(soundsDir);
  if (!speakers) return false;
  SetCurrent(std::move(speakers));
  return true;
}

std::filesystem::path AudioBackend::DefaultSoundsDir() { return Paths::BuiltDir("sounds"); }

void AudioBackend::Play(const void* source, const std::string& clip, Voice voice) {
  if (AudioListener::pause.get()) return;
  StartClip(source, clip, Heard(voice));
}

// A stop passes even while paused: what was stopped must not come back on resume.
void AudioBackend::Stop(const void* source) { StopClip(source); }

void AudioBackend::SetVolume(const void* source, Voice voice) {
  ChangeVolume(source, Heard(voice));
}

void AudioBackend::Move(const void* source, Voice voice) { MoveClip(source, Heard(voice)); }

void AudioBackend::PlayOneShot(const std::string& clip, Voice voice) {
  if (AudioListener::pause.get()) return;
  StartOneShot(clip, Heard(voice));
}

}  // namespace engine
