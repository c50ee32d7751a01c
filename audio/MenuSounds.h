#pragma once

namespace game::MenuSounds {

// The menu's button click and purchase jingle, from the menu scene's SoundManager; every
// menu screen plays them through here.
void Click();
void Purchase();

}  // namespace game::MenuSounds
