#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// Where sounds are heard. The engine's audio models call the current back end; it is the
// null one (silent) in every new engine, so headless runs and tests never touch a device.
// The listener applies here: master volume scales every sound, and while it is paused
// nothing starts.
class AudioBackend {
 public:
  // What reaches a back end: the source's own volume and the listener's master volume.
  struct Gain {
    float source;
    float master;
    float heard() const { return source * master; }
  };

  virtual ~AudioBackend() = default;

  // How loud a volume setting (0..1, where a slider sits) plays: a 40 dB exponential taper, so
  // equal slider steps sound like equal steps (half way is about -20 dB); 0 is silence.
  static float Taper(float setting);

  static AudioBackend& Current();
  // Back to the null back end when given none.
  static void SetCurrent(std::shared_ptr<AudioBackend> backend);
  // Opens the audio device and makes SDL_mixer the current back end, playing
  // <soundsDir>/<clip>.wav; false, with a warning, if there is no device.
  static bool OpenSdl(const std::filesystem::path& soundsDir = DefaultSoundsDir());
  // Where the build writes them (Paths::BuiltDir("sounds")).
  static std::filesystem::path DefaultSoundsDir();

  // `source` identifies the emitter, so a later Stop stops what it started.
  void Play(const void* source, const std::string& clip, float volume, bool loop);
  void Stop(const void* source);
  // A new volume for what the source is playing.
  void SetVolume(const void* source, float volume);
  void PlayOneShot(const std::string& clip, float volume);
  // Once a frame: follows the listener's master volume and pause into what is playing.
  virtual void Update() {}

 protected:
  virtual void StartClip(const void* source, const std::string& clip, Gain gain, bool loop) = 0;
  virtual void StopClip(const void* source) = 0;
  virtual void StartOneShot(const std::string& clip, Gain gain) = 0;
  virtual void ChangeVolume(const void* /*source*/, Gain /*gain*/) {}
};

}  // namespace engine
