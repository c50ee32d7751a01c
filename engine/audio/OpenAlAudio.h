#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The real mixer, on OpenAL Soft: every source is a voice of its own, placed in the world and
// panned from the listener (HRTF where the device asks for it), faded with distance and pitched
// by resampling; the output limiter keeps the mix from clipping. The listener follows the
// scene's AudioListener each Update. Clips are <soundsDir>/<clip>.wav, loaded once.
class OpenAlAudio : public AudioBackend {
 public:
  // The sound card; nullptr, with a warning, when there is none.
  static std::shared_ptr<OpenAlAudio> OpenDevice(const std::filesystem::path& soundsDir);
  // No device: the mix is made in memory when asked (Render), the same as the card would get.
  static std::shared_ptr<OpenAlAudio> OpenLoopback(const std::filesystem::path& soundsDir,
                                                   int sampleRate);
  ~OpenAlAudio() override;
  OpenAlAudio(const OpenAlAudio&) = delete;
  OpenAlAudio& operator=(const OpenAlAudio&) = delete;

  // Loopback only: the next `frames` of the mix, stereo interleaved (left, right) in -1..1.
  std::vector<float> Render(int frames);
  void Update() override;

  struct Impl;

 protected:
  void StartClip(const void* source, const std::string& clip, const Voice& voice) override;
  void StopClip(const void* source) override;
  void StartOneShot(const std::string& clip, const Voice& voice) override;
  void ChangeVolume(const void* source, const Voice& voice) override;
  void MoveClip(const void* source, const Voice& voice) override;

 private:
  explicit OpenAlAudio(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
