#pragma once

#include <memory>
#include <string_view>

#include "engine/Component.h"
#include "engine/Static.h"
#include "engine/ui/AudioClip.h"
#include "engine/ui/AudioSource.h"

namespace engine {
class GameObject;
}

namespace game {

// A scene's clip palette (menu, coin run): one source for one-shot effects, one for the
// scene's looping music, which stays silent while the music switch is off.
class SoundManager : public engine::Component {
 public:
  using Clip = std::shared_ptr<const engine::AudioClip>;

  engine::Ref<engine::AudioSource> bgAudioSource;
  engine::Ref<engine::AudioSource> soundsAudioSource;
  Clip buttonClickClip, coinPopClip, coinPickClip, nitroPickClip, explosionClip, purchaseClip,
      levelCompleteClip, levelFailClip, coinsCounting, bipClip, beepClip;

  static SoundManager* Instance();
  // A sound manager under `parent` with the clips of assets/audio.json and the music its
  // `musicKey` names there (each scene has its own).
  static SoundManager& Create(engine::GameObject* parent = nullptr,
                              std::string_view musicKey = "music");

  void PlayOneShotClip(const Clip& clip);
  void StopOneShotClip();
  void SetSoundFx(float volume);
  void SetMusicFx(float volume);
  // Follows the stored music switch ("MusicFlag").
  void ApplyMusicFlag();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  inline static engine::Static<engine::Ref<SoundManager>> instance{};
};

}  // namespace game
