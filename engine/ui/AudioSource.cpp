/*
 * Tracks playback in game time and hands the audio backend a freshly built Voice whenever
 * something must be heard differently. Play resets the clock and measures the distance fade;
 * Update then advances the clock, sends the source's current voice and, at the clip's end, wraps
 * or stops. One-shots measure their own fade and leave that clock alone.
 */
#include "engine/ui/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioBackend.h"
#include "engine/ui/AudioListener.h"

namespace engine {

void AudioSource::SetVolume(float volume) {
  // std::clamp would let NaN through, so NaN is turned into silence first.
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (playing_) AudioBackend::Current().SetVolume(this, MakeVoice());
}

void AudioSource::SetMute(bool muted) {
  mute = muted;
  if (playing_) AudioBackend::Current().SetVolume(this, MakeVoice());
}

void AudioSource::SetSpatialBlend(float blend) {
  // Not pushed to the backend here: a playing source's next Move carries the new positioning,
  // while fade_ stays as Play measured it.
  spatialBlend_ = std::isnan(blend) ? 0.0f : std::clamp(blend, 0.0f, 1.0f);
}

bool AudioSource::CanPlay(const AudioClip* toPlay) const {
  if (!isActiveAndEnabled()) {
    Log::Warning("Audio source on '" + gameObject().name + "' can't play while disabled");
    return false;
  }
  if (!toPlay) {
    Log::Warning("Audio source on '" + gameObject().name + "' has no clip to play");
    return false;
  }
  return true;
}

// A 3D sound fades as 1 / distance beyond minDistance from the listener, measured when it
// starts; the spatial blend mixes that with the flat volume.
float AudioSource::DistanceFade() const {
  const auto* listener = AudioListener::Current();
  if (spatialBlend_ <= 0.0f || !listener) return 1.0f;
  const float distance = glm::distance(transform().position(), listener->transform().position());
  const float rolloff = distance > minDistance ? std::max(minDistance, 0.0f) / distance : 1.0f;
  // With minDistance 2 and distance 8 the rolloff is 0.25; a blend of 0.5 then gives 1 - 0.5 + 0.5
  // * 0.25 = 0.625.
  return 1.0f - spatialBlend_ + spatialBlend_ * rolloff;
}

AudioBackend::Voice AudioSource::MakeVoice(float volumeScale) const {
  AudioBackend::Voice voice;
  // Mute silences only what is sent; volume_ keeps its value for when the mute ends.
  voice.volume = mute ? 0.0f : volume_ * volumeScale;
  voice.distanceFade = fade_;
  voice.pitch = pitch;
  voice.loop = loop;
  voice.music = music;
  voice.positioned = spatialBlend_ > 0.0f;
  voice.position = transform().position();
  voice.minDistance = minDistance;
  voice.maxDistance = maxDistance;
  return voice;
}

void AudioSource::Play() {
  if (!CanPlay(clip.get())) return;
  playing_ = true;
  paused_ = false;
  time_ = 0.0f;
  fade_ = DistanceFade();
  AudioBackend::Current().Play(this, clip->name, MakeVoice());
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShotClip, float volumeScale) {
  if (!CanPlay(oneShotClip.get())) return;
  AudioBackend::Voice voice = MakeVoice(volumeScale);
  // fade_ belongs to the clip that Play started, so a one-shot replaces it with the distance as it
  // is now.
  voice.distanceFade = DistanceFade();
  voice.loop = false;
  AudioBackend::Current().PlayOneShot(oneShotClip->name, voice);
  // A gun's source plays for the whole level: keep a short history, not all of it.
  if (oneShots_.size() == kOneShotsKept) oneShots_.erase(oneShots_.begin());
  // Room for the full history is reserved once, so later pushes don't reallocate.
  if (oneShots_.capacity() < kOneShotsKept) oneShots_.reserve(kOneShotsKept);
  oneShots_.push_back({std::move(oneShotClip), volumeScale});
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0.0f;
  AudioBackend::Current().Stop(this);
}

void AudioSource::Pause() {
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::Update() {
  // Returning before the clock moves keeps time_ where it was, so it carries on from there after a
  // pause.
  if (!isPlaying() || AudioListener::pause) return;
  // The clip can be swapped or cleared while it plays.
  if (!clip) {
    Stop();
    return;
  }
  time_ += Time::deltaTime();
  if (time_ < clip->length) {
    AudioBackend::Current().Move(this, MakeVoice());
    return;
  }
  // A loop keeps its overshoot: length 2 and time_ 2.05 wrap to 0.05. A zero length stops instead,
  // since fmod by zero gives NaN.
  if (loop && clip->length > 0.0f)
    time_ = std::fmod(time_, clip->length);
  else
    Stop();
}

}  // namespace engine
