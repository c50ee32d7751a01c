/*
 * Starts the effect from Start, so `sfx` must be set before then.
 */
#include "audio/PlaySFXOnStart.h"

#include "audio/GlobalAudioPlayer.h"
#include "engine/GameObject.h"

namespace game {

void PlaySFXOnStart::Start() {
  GlobalAudioPlayer::PlaySFXAtPosition(sfx, transform().position(), &gameObject());
}

}  // namespace game
