#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Static.h"
#include "engine/ui/AudioClip.h"
#include "engine/ui/AudioSource.h"

namespace game {

// The persistent button and claim clicks, heard only while the settings screen's sound switch
// ("SoundFlag") is on. A newer one replaces the older.
class SoundManagerAdvanced : public engine::Component {
 public:
  using Clip = std::shared_ptr<const engine::AudioClip>;

  engine::Ref<engine::AudioSource> bgAudioSource;
  engine::Ref<engine::AudioSource> actionSoundAudioSource;
  Clip buttonClickClip, claimClickClip, coinPopClip;

  static SoundManagerAdvanced* Instance();
  // The persistent one, with the clips of assets/audio.json, unless one is registered.
  static void CreatePersistent();

  void PlayButtonClip();
  void ClaimButtonClip();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Play(const Clip& clip);

  inline static engine::Static<engine::Ref<SoundManagerAdvanced>> instance{};
};

}  // namespace game
