#pragma once

namespace game::MenuSounds {

// The menu's button click and purchase jingle; every menu screen plays them through here.
void Click();
void Purchase();

}  // namespace game::MenuSounds
