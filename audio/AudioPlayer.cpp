/*
 * Builds the persistent effect player and plays its items by name. CreatePersistent fills the list
 * from the sound data and activates the object, and Awake registers the player and reads its
 * volumes. Each play call scans the whole list, so items that share a name all match. Flat effects
 * share one source, positioned ones get an object each, and music has its own child object.
 */
#include "audio/AudioPlayer.h"

#include "audio/AudioData.h"
#include "audio/GlobalAudioPlayer.h"
#include "audio/TimeToLive.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/audio/ClipLibrary.h"
#include "foundation/GameDebugExtensions.h"
#include "frontend/settings/SettingManager.h"
#include "persistence/GameSettings.h"

namespace game {
namespace {

constexpr float kPositionedMinDistance = 4.0f;

// Items without a usable clip are bad data: logged and left out.
std::vector<AudioItem> LoadAudioList() {
  std::vector<AudioItem> items;
  for (const ContentEntry& entry : AudioData::Section("AudioPlayer").List("AudioList")) {
    AudioItem item;
    item.name = entry.Text("name", "");
    item.volume = entry.Number("volume", item.volume);
    item.MinTimeBetweenCall = entry.Number("MinTimeBetweenCall", item.MinTimeBetweenCall);
    item.loop = entry.Flag("loop", item.loop);
    // Clip names that aren't found are skipped one by one, so an item with three names and one
    // match is kept with that clip. Only an item left with none is dropped, and playMusic relies
    // on this.
    for (const std::string& clip : entry.Texts("clip"))
      if (auto found = engine::ClipLibrary::Find(clip)) item.clip.push_back(std::move(found));
    if (item.name.empty() || item.clip.empty()) {
      GameDebugExtensions::LogError(entry.where() + ": an effect needs a name and a clip", true);
      continue;
    }
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace

void AudioPlayer::CreatePersistent() {
  if (GlobalAudioPlayer::audioPlayer->get()) return;
  auto& object = engine::GameObject::Create("AudioPlayer");
  // Kept inactive until the source and the list are in place, because Awake looks up the
  // AudioSource on this object.
  object.SetActive(false);
  object.AddComponent<engine::AudioSource>().playOnAwake = false;
  object.AddComponent<AudioPlayer>().AudioList = LoadAudioList();
  object.SetActive(true);
}

void AudioPlayer::Awake() {
  GlobalAudioPlayer::audioPlayer = engine::Ref<AudioPlayer>(this);
  source = gameObject().GetComponent<engine::AudioSource>();
  // Without the settings resource both volumes stay at 1.0 and leave the item volumes unchanged.
  if (engine::Resources::Load("GameSettings")) {
    const GameSettings settings = GameSettings::Load();
    // The player's music and effects volumes ("MusicVolume", "SFXVolume") act on the whole
    // channels (ListenerSettings); the asset's figures only weigh this player's own sounds.
    musicVolume = settings._MusicVolume;
    sfxVolume = settings._SFXVolume;
  }
  engine::DontDestroyOnLoad(gameObject());
}

void AudioPlayer::OnDestroy() {
  // Clears the registration only if it still points to this player, so destroying an old one
  // doesn't unregister its successor.
  if (GlobalAudioPlayer::audioPlayer->get() == this)
    GlobalAudioPlayer::audioPlayer = engine::Ref<AudioPlayer>();
}

std::shared_ptr<const engine::AudioClip> AudioPlayer::AnyClip(const AudioItem& item) {
  if (item.clip.empty()) return nullptr;
  // With three clips this asks for Range(0, 3) and needs an index from 0 to 2, so the upper end
  // has to be exclusive.
  return item
      .clip[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(item.clip.size())))];
}

void AudioPlayer::playSFX(const std::string& name) {
  bool found = false;
  for (const AudioItem& item : AudioList) {
    if (item.name != name) continue;
    found = true;
    engine::AudioSource* own = source.get();
    // The name was found, so a missing source stays silent instead of being logged as an unknown
    // effect.
    if (!own) continue;
    // Both factors scale the sound: 0.5 for effects and 0.8 for the item give 0.4.
    own->SetVolume(sfxVolume * item.volume);
    own->loop = item.loop;
    own->PlayOneShot(AnyClip(item));
  }
  if (!found) NotFound(name);
}

void AudioPlayer::playSFXAtPosition(const std::string& name, glm::vec3 worldPosition) {
  // Climbs to the topmost ancestor, so the sound's object hangs under the root and not under the
  // player itself.
  engine::GameObject* root = &gameObject();
  while (root->parent()) root = root->parent();
  playSFXAtPosition(name, worldPosition, root);
}

void AudioPlayer::playSFXAtPosition(const std::string& name, glm::vec3 worldPosition,
                                    engine::GameObject* parent) {
  bool found = false;
  for (AudioItem& item : AudioList) {
    if (item.name != name) continue;
    found = true;
    // With a limit of 0.5 s and a last play at 10.0, a call at 10.3 is dropped. The time isn't
    // updated then, so dropped calls don't prolong the wait. The return also ends the scan for
    // later items of the same name.
    if (engine::Time::time() - item.lastTimePlayed < item.MinTimeBetweenCall) return;
    item.lastTimePlayed = engine::Time::time();
    PlayPositioned(item, worldPosition, parent);
  }
  if (!found) NotFound(name);
}

void AudioPlayer::PlayPositioned(AudioItem& item, glm::vec3 worldPosition,
                                 engine::GameObject* parent) {
  const auto clip = AnyClip(item);
  auto& object = engine::GameObject::Create(item.name, parent);
  object.transform().SetPosition(worldPosition);
  auto& sound = object.AddComponent<engine::AudioSource>();
  sound.clip = clip;
  sound.SetSpatialBlend(1.0f);
  sound.minDistance = kPositionedMinDistance;
  sound.SetVolume(item.volume * sfxVolume);
  sound.loop = item.loop;
  sound.Play();
  // A one-shot object gets the clip's length as its lifetime. A looping sound has no natural end,
  // so it gets none.
  if (!item.loop && clip) object.AddComponent<TimeToLive>().LifeTime = clip->length;
}

void AudioPlayer::playMusic(const std::string& name) {
  // The music object is made on the first call and reused, so a new track replaces the clip on the
  // same source.
  if (!music) {
    auto& object = engine::GameObject::Create("Music", &gameObject());
    auto& musicSource = object.AddComponent<engine::AudioSource>();
    musicSource.playOnAwake = false;
    musicSource.music = true;
    music = &object;
  }
  auto* player = music->GetComponent<engine::AudioSource>();
  for (const AudioItem& item : AudioList) {
    if (item.name != name) continue;
    // Music takes the first clip, not a random one, and loops whatever the item's own flag says.
    // An unknown name changes nothing and isn't logged.
    player->clip = item.clip.front();
    player->loop = true;
    player->SetVolume(item.volume * musicVolume);
    // Any flag other than 1 mutes the track, but it is still started.
    player->SetMute(SettingManager::GetMusicFlag() != 1);
    player->Play();
  }
}

void AudioPlayer::NotFound(const std::string& name) const {
  GameDebugExtensions::Log("no sfx found with name: " + name, true);
}

}  // namespace game
