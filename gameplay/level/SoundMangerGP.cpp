/*
 * Plays the scene's music on one source and the win or fail stingers on another, so a stinger
 * sounds over the panel music without stopping it. Clip names come from the registry's template
 * container, and PlayMusic sets the clip, volume and mute afresh on each start. The fade moves one
 * step per call, with volumeDecreasingFlag remembering the direction between calls.
 */
#include "gameplay/level/SoundMangerGP.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/audio/ClipLibrary.h"
#include "frontend/settings/SettingManager.h"
#include "gameplay/content/PrefabsContainer.h"
#include "gameplay/level/GameObjectsContainer.h"

namespace game {
namespace {

constexpr float kFadeStep = 0.1f;
// Ten steps of 0.1 leave float dust; within this the fade counts as at its end.
constexpr float kFadeEnd = 1e-4f;

// Null without a registry or a container; the callers then leave the sound as it is.
const PrefabsContainer* Clips() {
  const GameObjectsContainer* registry = GameObjectsContainer::Instance();
  return registry ? registry->prefabsContainer.get() : nullptr;
}

engine::AudioSource& AddSource(engine::GameObject& owner, const char* name) {
  auto& source = engine::GameObject::Create(name, &owner).AddComponent<engine::AudioSource>();
  source.playOnAwake = false;
  return source;
}

}  // namespace

void SoundMangerGP::Awake() {
  if (!bgAudioSource) bgAudioSource = &AddSource(gameObject(), "bgAudioSource");
  bgAudioSource->music = true;
  if (!actionSoundAudioSource)
    actionSoundAudioSource = &AddSource(gameObject(), "actionSoundAudioSource");
}

void SoundMangerGP::PlayBackGroundMusic() {
  if (const PrefabsContainer* clips = Clips()) PlayMusic(clips->bgSound);
}

void SoundMangerGP::PlayBackGroundMusicOnPanels() {
  if (const PrefabsContainer* clips = Clips()) PlayMusic(clips->bgSoundPanels);
}

void SoundMangerGP::StopBackGroundMusic() {
  if (engine::AudioSource* music = bgAudioSource.get()) {
    // The volume stays at zero until PlayMusic sets it to maxBgSound again.
    music->SetVolume(0.0f);
    music->Stop();
  }
}

void SoundMangerGP::PlayLevelWinSound() {
  PlayBackGroundMusicOnPanels();
  if (const PrefabsContainer* clips = Clips()) PlayStinger(clips->levelWinSounds);
}

void SoundMangerGP::PlayLevelFailSound() {
  PlayBackGroundMusicOnPanels();
  if (const PrefabsContainer* clips = Clips()) PlayStinger(clips->levelFailSounds);
}

void SoundMangerGP::FadeInOoutSoundFunc() {
  // A step still waiting for its frame is replaced, so several calls within one frame move the
  // volume once.
  StopCoroutine(fadeStep_);
  fadeStep_ = StartCoroutine(FadeStep());
}

void SoundMangerGP::PlayMusic(const std::string& clipName) {
  engine::AudioSource* music = bgAudioSource.get();
  // An empty name leaves the current music playing.
  if (!music || clipName.empty()) return;
  music->clip = engine::ClipLibrary::Find(clipName);
  music->loop = true;
  music->SetVolume(maxBgSound);
  // The music setting is read here, at the start of a clip; only a flag of 1 is heard.
  music->mute = SettingManager::GetMusicFlag() != 1;
  music->Play();
}

// Never the list's last entry, unless it is the only one.
void SoundMangerGP::PlayStinger(const std::vector<std::string>& clipNames) {
  engine::AudioSource* action = actionSoundAudioSource.get();
  if (!action || clipNames.empty()) return;
  const int last = static_cast<int>(clipNames.size()) - 1;
  // Three names give index 0 or 1; two names give index 0 each time.
  const int chosen = last > 0 ? engine::Random::Range(0, last) : 0;
  if (auto clip = engine::ClipLibrary::Find(clipNames[static_cast<std::size_t>(chosen)]))
    action->PlayOneShot(std::move(clip));
}

engine::Routine SoundMangerGP::FadeStep() {
  co_await engine::Wait::Frame();
  engine::AudioSource* music = bgAudioSource.get();
  if (!music) co_return;
  // From a volume of 1, ten calls reach 0 and turn the direction, and ten more return to
  // maxBgSound. Setting the exact end value keeps rounding errors from carrying over into the next
  // fade.
  if (volumeDecreasingFlag) {
    const float volume = music->volume() - kFadeStep;
    const bool out = volume <= kFadeEnd;
    music->SetVolume(out ? 0.0f : volume);
    if (out) volumeDecreasingFlag = false;
  } else {
    const float volume = music->volume() + kFadeStep;
    const bool in = volume >= maxBgSound - kFadeEnd;
    music->SetVolume(in ? maxBgSound : volume);
    if (in) volumeDecreasingFlag = true;
  }
}

}  // namespace game
