/*
 * Keeps one click player alive across scene loads. CreatePersistent builds it inactive, with its
 * sources and clips, and activation runs Awake, which registers it and retires an older one. Both
 * click methods end in Play, which checks the sound switch.
 */
#include "audio/SoundManagerAdvanced.h"

#include "audio/AudioData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "frontend/settings/SettingManager.h"

namespace game {
namespace {

engine::AudioSource& AddSource(engine::GameObject& owner, const char* name) {
  auto& source = engine::GameObject::Create(name, &owner).AddComponent<engine::AudioSource>();
  source.playOnAwake = false;
  return source;
}

}  // namespace

SoundManagerAdvanced* SoundManagerAdvanced::Instance() { return instance->get(); }

void SoundManagerAdvanced::CreatePersistent() {
  // Calling this again is harmless: the registered manager stays, and no second one is built to
  // replace it.
  if (instance->get()) return;
  const ContentEntry data = AudioData::Section("SoundManagerAdvanced");
  auto& object = engine::GameObject::Create("SoundManagerAdvanced");
  object.SetActive(false);
  auto& manager = object.AddComponent<SoundManagerAdvanced>();
  manager.bgAudioSource = &AddSource(object, "bgAudioSource");
  manager.bgAudioSource->music = true;
  manager.actionSoundAudioSource = &AddSource(object, "actionSoundAudioSource");
  manager.buttonClickClip = AudioData::Clip(data, "buttonClickClip");
  manager.claimClickClip = AudioData::Clip(data, "claimClickClip");
  manager.coinPopClip = AudioData::Clip(data, "coinPopClip");
  object.SetActive(true);
}

void SoundManagerAdvanced::Awake() {
  // Unlike SoundManager, the newest wins here.
  if (SoundManagerAdvanced* older = instance->get(); older && older != this)
    engine::Destroy(older->gameObject());
  instance = engine::Ref<SoundManagerAdvanced>(this);
  engine::DontDestroyOnLoad(gameObject());
}

void SoundManagerAdvanced::OnDestroy() {
  // An older manager destroyed after its replacement registered must not clear the newer one's
  // place.
  if (instance->get() == this) instance = engine::Ref<SoundManagerAdvanced>();
}

void SoundManagerAdvanced::PlayButtonClip() { Play(buttonClickClip); }
void SoundManagerAdvanced::ClaimButtonClip() { Play(claimClickClip); }

void SoundManagerAdvanced::Play(const Clip& clip) {
  engine::AudioSource* action = actionSoundAudioSource.get();
  // The switch is read at every click, so a change counts from the next one.
  if (SettingManager::GetSoundFlag() != 1 || !action) return;
  // One source holds one clip, so a new click takes over from the last.
  action->clip = clip;
  action->Play();
}

}  // namespace game
