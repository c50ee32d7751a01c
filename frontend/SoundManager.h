#pragma once

#include <memory>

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
      levelCompleteClip, coinsCounting, bipClip, beepClip;

  static SoundManager* Instance();
  // A sound manager under `parent` with the clips and music of assets/audio.json.
  static SoundManager& Create(engine::GameObject* parent = nullptr);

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
