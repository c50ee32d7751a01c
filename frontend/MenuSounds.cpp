/*
 * Plays the menu sounds as the named effects "click" and "purchase" through GlobalAudioPlayer.
 */
#include "frontend/MenuSounds.h"

#include "frontend/GlobalAudioPlayer.h"

namespace game::MenuSounds {

void Click() { GlobalAudioPlayer::PlaySFX("click"); }

void Purchase() { GlobalAudioPlayer::PlaySFX("purchase"); }

}  // namespace game::MenuSounds
