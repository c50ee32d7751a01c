/*
 * Builds a scene's sound object and plays its clips. Create fills an inactive object from the
 * audio data, then activates it; Awake registers it as the instance that callers reach, and
 * OnDestroy withdraws it. Playback and volume calls go through references to two child sources and
 * do nothing when the source is gone.
 */
#include "audio/SoundManager.h"

#include "audio/AudioData.h"
#include "engine/GameObject.h"
#include "frontend/settings/SettingManager.h"

namespace game {

SoundManager* SoundManager::Instance() { return instance->get(); }

SoundManager& SoundManager::Create(engine::GameObject* parent, std::string_view musicKey) {
  const ContentEntry data = AudioData::Section("SoundManager");
  auto& object = engine::GameObject::Create("SoundManager", parent);
  // Inactive until everything is filled in, so that Awake and the music don't start on a
  // half-built manager.
  object.SetActive(false);
  auto& manager = object.AddComponent<SoundManager>();
  auto& music =
      engine::GameObject::Create("bgAudioSource", &object).AddComponent<engine::AudioSource>();
  music.clip = AudioData::Clip(data, musicKey);
  music.loop = true;
  music.music = true;
  music.SetVolume(data.Number("musicVolume", 1.0f));
  manager.bgAudioSource = &music;
  auto& effects =
      engine::GameObject::Create("soundsAudioSource", &object).AddComponent<engine::AudioSource>();
  effects.playOnAwake = false;
  manager.soundsAudioSource = &effects;
  for (auto [key, clip] : {std::pair{"buttonClickClip", &manager.buttonClickClip},
                           {"coinPopClip", &manager.coinPopClip},
                           {"coinPickClip", &manager.coinPickClip},
                           {"nitroPickClip", &manager.nitroPickClip},
                           {"explosionClip", &manager.explosionClip},
                           {"purchaseClip", &manager.purchaseClip},
                           {"levelCompleteClip", &manager.levelCompleteClip},
                           {"levelFailClip", &manager.levelFailClip},
                           {"coinsCounting", &manager.coinsCounting},
                           {"bipClip", &manager.bipClip},
                           {"beepClip", &manager.beepClip}})
    *clip = AudioData::Clip(data, key);
  // Needs bgAudioSource set, as it returns early without one, and comes before activation so that
  // switched-off music is never heard.
  manager.ApplyMusicFlag();
  object.SetActive(true);
  return manager;
}

void SoundManager::Awake() {
  // The first manager keeps the place: a second one created meanwhile doesn't register.
  if (!instance->get()) instance = engine::Ref<SoundManager>(this);
}

void SoundManager::OnDestroy() {
  // Only the registered manager clears the place, so destroying a second one leaves the first
  // reachable.
  if (instance->get() == this) instance = engine::Ref<SoundManager>();
}

void SoundManager::PlayOneShotClip(const Clip& clip) {
  if (engine::AudioSource* source = soundsAudioSource.get()) source->PlayOneShot(clip);
}

void SoundManager::StopOneShotClip() {
  if (engine::AudioSource* source = soundsAudioSource.get()) source->Stop();
}

void SoundManager::SetSoundFx(float volume) {
  if (engine::AudioSource* source = soundsAudioSource.get()) source->SetVolume(volume);
}

void SoundManager::SetMusicFx(float volume) {
  if (engine::AudioSource* source = bgAudioSource.get()) source->SetVolume(volume);
}

void SoundManager::ApplyMusicFlag() {
  engine::AudioSource* music = bgAudioSource.get();
  if (!music) return;
  // Only 1 means on; 0 or 2 would mute. Muting leaves the volume set by SetMusicFx alone.
  music->SetMute(SettingManager::GetMusicFlag() != 1);
}

}  // namespace game
