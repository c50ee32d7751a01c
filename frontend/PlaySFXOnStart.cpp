/*
 * Reads the position in Start, so placing the object after adding this component still counts.
 */
#include "frontend/PlaySFXOnStart.h"

#include "engine/GameObject.h"
#include "frontend/GlobalAudioPlayer.h"

namespace game {

void PlaySFXOnStart::Start() {
  GlobalAudioPlayer::PlaySFXAtPosition(sfx, transform().position(), &gameObject());
}

}  // namespace game
