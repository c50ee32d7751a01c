/*
 * Scales the turn by the time scale, not by frame time: speed 2 at scale 0.5 turns 1 degree a
 * frame.
 */
#include "ui/RotateUI.h"

#include "engine/Time.h"
#include "engine/Transform.h"

namespace game {

void RotateUI::Update() { transform().Rotate({0.0f, 0.0f, speed * engine::Time::timeScale()}); }

}  // namespace game
