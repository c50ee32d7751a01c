/*
 * Plays the menu's clips through the registered SoundManager, and does nothing while none is
 * registered.
 */
#include "audio/MenuSounds.h"

#include "audio/SoundManager.h"

namespace game::MenuSounds {

void Click() {
  if (SoundManager* sounds = SoundManager::Instance())
    sounds->PlayOneShotClip(sounds->buttonClickClip);
}

void Purchase() {
  if (SoundManager* sounds = SoundManager::Instance())
    sounds->PlayOneShotClip(sounds->purchaseClip);
}

}  // namespace game::MenuSounds
