#pragma once

#include <filesystem>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

namespace engine {

// Where sounds are heard. The engine's audio models call the current back end; it is the
// null one (silent) in every new engine, so headless runs and tests never touch a device.
// The listener applies here: master volume scales every sound, the music or effects
// channel's volume the sounds on it, and while it is paused nothing starts.
class AudioBackend {
 public:
  // What a source asks of a back end.
  struct Voice {
    float volume = 1.0f;        // the source's own, mute applied
    float distanceFade = 1.0f;  // the headless model's fade with distance, as it started
    float master = 1.0f;        // the listener's volume setting
    bool music = false;         // on the music channel, else the effects one
    float channel = 1.0f;       // the listener's setting for that channel
    float pitch = 1.0f;
    bool loop = false;
    // A positioned voice is placed in the world; a back end that can place sounds fades and
    // pans it from the listener itself, from minDistance on.
    bool positioned = false;
    glm::vec3 position{0.0f};
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    // What the headless model hears.
    float heard() const { return volume * distanceFade * master * channel; }
  };

  virtual ~AudioBackend() = default;

  // How loud a volume setting (0..1, where a slider sits) plays: a 40 dB exponential taper, so
  // equal slider steps sound like equal steps (half way is about -20 dB); 0 is silence.
  static float Taper(float setting);

  static AudioBackend& Current();
  // Back to the null back end when given none.
  static void SetCurrent(std::shared_ptr<AudioBackend> backend);
  // Opens the sound card and makes OpenAL the current back end, playing <soundsDir>/<clip>.wav;
  // false, with a warning, if there is none.
  static bool OpenSpeakers(const std::filesystem::path& soundsDir = DefaultSoundsDir());
  // Where the build writes them (Paths::BuiltDir("sounds")).
  static std::filesystem::path DefaultSoundsDir();

  // `source` identifies the emitter, so a later Stop stops what it started.
  void Play(const void* source, const std::string& clip, Voice voice);
  void Stop(const void* source);
  // A new volume for what the source is playing.
  void SetVolume(const void* source, Voice voice);
  // Once a frame for a playing source: where it is and its pitch now.
  void Move(const void* source, Voice voice);
  void PlayOneShot(const std::string& clip, Voice voice);
  // Once a frame: follows the listener (its object, master volume and pause) into what plays.
  virtual void Update() {}

 protected:
  virtual void StartClip(const void* source, const std::string& clip, const Voice& voice) = 0;
  virtual void StopClip(const void* source) = 0;
  virtual void StartOneShot(const std::string& clip, const Voice& voice) = 0;
  virtual void ChangeVolume(const void* /*source*/, const Voice& /*voice*/) {}
  virtual void MoveClip(const void* /*source*/, const Voice& /*voice*/) {}
};

}  // namespace engine
