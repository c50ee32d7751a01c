#include "engine/audio/AudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <system_error>
#include <utility>

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Static.h"
#include "engine/ui/AudioListener.h"

namespace engine {
namespace {

class NullAudioBackend : public AudioBackend {
 protected:
  void StartClip(const void*, const std::string&, Gain, bool) override {}
  void StopClip(const void*) override {}
  void StartOneShot(const std::string&, Gain) override {}
};

int ToMixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Effects play as chunks on mixer channels; music_* clips stream as SDL_mixer's one music.
// The master volume goes to Mix_MasterVolume (chunks) and into the music volume.
class SdlAudioBackend : public AudioBackend {
 public:
  explicit SdlAudioBackend(std::filesystem::path soundsDir) : soundsDir_(std::move(soundsDir)) {}
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  ~SdlAudioBackend() override {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, chunk] : chunks_)
      if (chunk) Mix_FreeChunk(chunk);
    for (auto& [name, music] : music_)
      if (music) Mix_FreeMusic(music);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void Update() override {
    ApplyMaster(AudioListener::volume.get());
    const bool paused = AudioListener::pause.get();
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
      Mix_Pause(-1);
      Mix_PauseMusic();
    } else {
      Mix_Resume(-1);
      Mix_ResumeMusic();
    }
  }

 protected:
  void StartClip(const void* source, const std::string& clip, Gain gain, bool loop) override {
    StopClip(source);
    if (clip.starts_with("music_")) {
      PlayMusic(source, clip, gain, loop);
      return;
    }
    const int channel = PlayChunk(clip, gain, loop ? -1 : 0);
    if (channel >= 0) channels_[source] = {channel, Mix_GetChunk(channel)};
  }

  void StopClip(const void* source) override {
    if (source == musicOwner_) {
      Mix_HaltMusic();
      musicOwner_ = nullptr;
    }
    const auto found = channels_.find(source);
    if (found == channels_.end()) return;
    // The channel may have finished and been taken by another sound since.
    const auto [channel, chunk] = found->second;
    if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) Mix_HaltChannel(channel);
    channels_.erase(found);
  }

  void StartOneShot(const std::string& clip, Gain gain) override { PlayChunk(clip, gain, 0); }

  void ChangeVolume(const void* source, Gain gain) override {
    if (source == musicOwner_) {
      musicVolume_ = gain.source;
      ApplyMaster(gain.master);
    }
    const auto found = channels_.find(source);
    if (found == channels_.end()) return;
    const auto [channel, chunk] = found->second;
    if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk)
      Mix_Volume(channel, ToMixVolume(gain.source));
  }

 private:
  struct Playing {
    int channel;
    Mix_Chunk* chunk;
  };

  void ApplyMaster(float master) {
    Mix_MasterVolume(ToMixVolume(Taper(master)));
    Mix_VolumeMusic(ToMixVolume(musicVolume_ * Taper(master)));
  }

  int PlayChunk(const std::string& clip, Gain gain, int loops) {
    Mix_Chunk* chunk = Load(chunks_, clip, [](const char* file) { return Mix_LoadWAV(file); });
    if (!chunk) return -1;
    ApplyMaster(gain.master);
    const int channel = Mix_PlayChannel(-1, chunk, loops);
    if (channel < 0) {
      Log::Warning("No free audio channel for '" + clip + "'");
      return -1;
    }
    Mix_Volume(channel, ToMixVolume(gain.source));
    return channel;
  }

  void PlayMusic(const void* source, const std::string& clip, Gain gain, bool loop) {
    Mix_Music* music = Load(music_, clip, [](const char* file) { return Mix_LoadMUS(file); });
    if (!music) return;
    musicVolume_ = gain.source;
    ApplyMaster(gain.master);
    if (Mix_PlayMusic(music, loop ? -1 : 1) == 0) musicOwner_ = source;
  }

  // Loads once; a clip that fails to load warns once and stays silent.
  template <class T, class LoadFn>
  T* Load(std::map<std::string, T*>& cache, const std::string& clip, LoadFn load) {
    const auto found = cache.find(clip);
    if (found != cache.end()) return found->second;
    const std::filesystem::path file = soundsDir_ / (clip + ".wav");
    T* loaded = load(file.c_str());
    if (!loaded) Log::Warning("Can't load sound '" + file.string() + "': " + Mix_GetError());
    cache[clip] = loaded;
    return loaded;
  }

  std::filesystem::path soundsDir_;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<std::string, Mix_Music*> music_;
  std::map<const void*, Playing> channels_;
  const void* musicOwner_ = nullptr;
  float musicVolume_ = 1.0f;
  bool paused_ = false;
};

Static<std::shared_ptr<AudioBackend>> current;

}  // namespace

float AudioBackend::Taper(float setting) {
  constexpr float kRangeDb = 40.0f;
  const float full = std::pow(10.0f, kRangeDb / 20.0f);
  const float clamped = std::isnan(setting) ? 0.0f : std::clamp(setting, 0.0f, 1.0f);
  return (std::pow(10.0f, clamped * kRangeDb / 20.0f) - 1.0f) / (full - 1.0f);
}

AudioBackend& AudioBackend::Current() {
  static NullAudioBackend silent;
  return current.get() ? *current.get() : silent;
}

void AudioBackend::SetCurrent(std::shared_ptr<AudioBackend> backend) {
  current = std::move(backend);
}

bool AudioBackend::OpenSdl(const std::filesystem::path& soundsDir) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No audio, playing silently: ") + SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(std::string("No audio device, playing silently: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(32);
  SetCurrent(std::make_shared<SdlAudioBackend>(soundsDir));
  Log::Info("Audio open, sounds from " + soundsDir.string());
  return true;
}

std::filesystem::path AudioBackend::DefaultSoundsDir() { return Paths::BuiltDir("sounds"); }

void AudioBackend::Play(const void* source, const std::string& clip, float volume, bool loop) {
  if (AudioListener::pause.get()) return;
  StartClip(source, clip, {volume, AudioListener::volume.get()}, loop);
}

// A stop passes even while paused: what was stopped must not come back on resume.
void AudioBackend::Stop(const void* source) { StopClip(source); }

void AudioBackend::SetVolume(const void* source, float volume) {
  ChangeVolume(source, {volume, AudioListener::volume.get()});
}

void AudioBackend::PlayOneShot(const std::string& clip, float volume) {
  if (AudioListener::pause.get()) return;
  StartOneShot(clip, {volume, AudioListener::volume.get()});
}

}  // namespace engine
