#include "engine/audio/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/AudioListener.h"

namespace engine {
namespace {

// Voices at once; OpenAL Soft mixes far more, this keeps the mix readable.
constexpr int kVoices = 64;
// One clip fired again and again (a burst of shots, a pile-up of blasts) adds up in step, which
// no limiter catches at its onsets; past this many at once, a new one takes the oldest's voice.
constexpr int kVoicesPerClip = 3;
// The mix's headroom under the limiter: many loud voices at once still sum below full scale
// most of the time, and the limiter catches the rest.
constexpr float kHeadroom = 0.4f;

// Our world is left-handed (+x right, +y up, +z ahead); OpenAL's is right-handed.
void ToAl(glm::vec3 v, ALfloat* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

void Place(ALuint source, const AudioBackend::Voice& voice) {
  // The channel's setting is tapered as the master volume is.
  alSourcef(source, AL_GAIN, std::max(voice.volume, 0.0f) * AudioBackend::Taper(voice.channel));
  const float pitch = std::isfinite(voice.pitch) ? voice.pitch : 1.0f;
  alSourcef(source, AL_PITCH, std::clamp(pitch, 0.25f, 4.0f));
  ALfloat at[3] = {0.0f, 0.0f, 0.0f};
  if (voice.positioned) {
    ToAl(voice.position, at);
    const float near = std::max(voice.minDistance, 0.01f);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcef(source, AL_REFERENCE_DISTANCE, near);
    alSourcef(source, AL_MAX_DISTANCE, std::max(voice.maxDistance, near));
    alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
  } else {
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
  }
  alSourcefv(source, AL_POSITION, at);
}

bool Busy(ALuint source) {
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

}  // namespace

struct OpenAlAudio::Impl {
  struct Slot {
    ALuint source = 0;
    const void* owner = nullptr;  // null for a one-shot or a free voice
    std::string clip;
    std::uint64_t started = 0;  // the order voices started in
  };

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT render = nullptr;  // loopback only
  std::filesystem::path soundsDir;
  std::map<std::string, ALuint> buffers;  // 0: the file would not load
  std::vector<Slot> slots;
  bool paused = false;
  bool warnedFull = false;
  std::uint64_t starts = 0;

  ~Impl() {
    if (context) {
      alcMakeContextCurrent(context);
      for (const Slot& slot : slots) {
        alSourceStop(slot.source);
        alDeleteSources(1, &slot.source);
      }
      for (const auto& [name, buffer] : buffers)
        if (buffer) alDeleteBuffers(1, &buffer);
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }

  bool Start(const ALCint* attributes) {
    context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) return false;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    slots.resize(kVoices);
    for (Slot& slot : slots) alGenSources(1, &slot.source);
    return alGetError() == AL_NO_ERROR;
  }

  // Loads once; a clip that fails to load warns once and stays silent.
  ALuint Buffer(const std::string& clip) {
    const auto found = buffers.find(clip);
    if (found != buffers.end()) return found->second;
    ALuint& buffer = buffers[clip];
    const std::filesystem::path file = soundsDir / (clip + ".wav");
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &data, &bytes)) {
      Log::Warning("Can't load sound '" + file.string() + "': " + SDL_GetError());
      return buffer;
    }
    if (spec.format == AUDIO_S16LSB && (spec.channels == 1 || spec.channels == 2)) {
      alGenBuffers(1, &buffer);
      alBufferData(buffer, spec.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, data,
                   static_cast<ALsizei>(bytes), spec.freq);
    } else {
      Log::Warning("Sound '" + file.string() + "' is not 16-bit PCM; left silent");
    }
    SDL_FreeWAV(data);
    return buffer;
  }

  Slot* Owned(const void* owner) {
    for (Slot& slot : slots)
      if (slot.owner == owner) return &slot;
    return nullptr;
  }

  // A one-shot's voice: a free one, unless the clip already sounds on enough voices, in which
  // case the oldest of those.
  Slot* ForOneShot(const std::string& clip) {
    Slot* oldest = nullptr;
    int sounding = 0;
    for (Slot& slot : slots) {
      if (slot.owner || slot.clip != clip || !Busy(slot.source)) continue;
      ++sounding;
      if (!oldest || slot.started < oldest->started) oldest = &slot;
    }
    return sounding >= kVoicesPerClip ? oldest : Free();
  }

  Slot* Free() {
    for (Slot& slot : slots)
      if (!slot.owner && !Busy(slot.source)) return &slot;
    if (!warnedFull) Log::Warning("Every audio voice is busy; a sound was dropped");
    warnedFull = true;
    return nullptr;
  }

  void Start(Slot& slot, const std::string& clip, const Voice& voice) {
    const ALuint buffer = Buffer(clip);
    if (!buffer) return;
    alSourceStop(slot.source);
    alSourcei(slot.source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(slot.source, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
    Place(slot.source, voice);
    alSourcePlay(slot.source);
    slot.clip = clip;
    slot.started = ++starts;
  }

  void Stop(Slot& slot) {
    alSourceStop(slot.source);
    alSourcei(slot.source, AL_BUFFER, 0);
    slot.owner = nullptr;
  }

  // The scene's ears: where the AudioListener is, looking where its object looks.
  void FollowListener() {
    alListenerf(AL_GAIN, AudioBackend::Taper(AudioListener::volume.get()) * kHeadroom);
    const auto* listener = AudioListener::Current();
    if (!listener) return;
    const Transform& pose = listener->transform();
    ALfloat position[3];
    ToAl(pose.position(), position);
    ALfloat orientation[6];
    ToAl(pose.forward(), orientation);
    ToAl(pose.up(), orientation + 3);
    alListenerfv(AL_POSITION, position);
    alListenerfv(AL_ORIENTATION, orientation);
  }

  void FollowPause() {
    const bool nowPaused = AudioListener::pause.get();
    if (nowPaused == paused) return;
    paused = nowPaused;
    for (const Slot& slot : slots) {
      ALint state = AL_STOPPED;
      alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
      if (paused && state == AL_PLAYING) alSourcePause(slot.source);
      if (!paused && state == AL_PAUSED) alSourcePlay(slot.source);
    }
  }
};

OpenAlAudio::OpenAlAudio(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OpenAlAudio::~OpenAlAudio() = default;

std::shared_ptr<OpenAlAudio> OpenAlAudio::OpenDevice(const std::filesystem::path& soundsDir) {
  auto impl = std::make_unique<Impl>();
  impl->soundsDir = soundsDir;
  impl->device = alcOpenDevice(nullptr);
  if (!impl->device) {
    Log::Warning("No audio device, playing silently");
    return nullptr;
  }
  // HRTF is left to the device's own choice (on for headphones); the limiter is always on.
  const ALCint attributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
  if (!impl->Start(attributes)) {
    Log::Warning("Can't start the audio device, playing silently");
    return nullptr;
  }
  Log::Info("Audio open (" + std::string(alcGetString(impl->device, ALC_DEVICE_SPECIFIER)) +
            "), sounds from " + soundsDir.string());
  return std::shared_ptr<OpenAlAudio>(new OpenAlAudio(std::move(impl)));
}

std::shared_ptr<OpenAlAudio> OpenAlAudio::OpenLoopback(const std::filesystem::path& soundsDir,
                                                       int sampleRate) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    Log::Warning("OpenAL has no loopback device");
    return nullptr;
  }
  const auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto impl = std::make_unique<Impl>();
  impl->soundsDir = soundsDir;
  impl->render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  impl->device = open ? open(nullptr) : nullptr;
  // Plain stereo panning (no HRTF), so a render is the same on every machine.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               sampleRate,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               ALC_OUTPUT_LIMITER_SOFT,
                               ALC_TRUE,
                               0};
  if (!impl->device || !impl->render || !impl->Start(attributes)) {
    Log::Warning("Can't open the OpenAL loopback device");
    return nullptr;
  }

  return std::shared_ptr<OpenAlAudio>(new OpenAlAudio(std::move(impl)));
}

std::vector<float> OpenAlAudio::Render(int frames) {
  std::vector<float> mix(static_cast<std::size_t>(std::max(frames, 0)) * 2, 0.0f);
  if (impl_->render && frames > 0) impl_->render(impl_->device, mix.data(), frames);
  return mix;
}

void OpenAlAudio::Update() {
  alcMakeContextCurrent(impl_->context);
  impl_->FollowListener();
  impl_->FollowPause();
}

void OpenAlAudio::StartClip(const void* source, const std::string& clip, const Voice& voice) {
  Impl::Slot* slot = impl_->Owned(source);
  if (!slot) slot = impl_->Free();
  if (!slot) return;
  slot->owner = source;
  impl_->Start(*slot, clip, voice);
}

void OpenAlAudio::StopClip(const void* source) {
  if (Impl::Slot* slot = impl_->Owned(source)) impl_->Stop(*slot);
}

void OpenAlAudio::StartOneShot(const std::string& clip, const Voice& voice) {
  if (Impl::Slot* slot = impl_->ForOneShot(clip)) impl_->Start(*slot, clip, voice);
}

void OpenAlAudio::ChangeVolume(const void* source, const Voice& voice) { MoveClip(source, voice); }

void OpenAlAudio::MoveClip(const void* source, const Voice& voice) {
  if (Impl::Slot* slot = impl_->Owned(source)) Place(slot->source, voice);
}

}  // namespace engine
