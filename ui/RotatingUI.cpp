/*
 * Turns by a fixed step per Update: 0.1 makes 6 degrees a second at 60 frames.
 */
#include "ui/RotatingUI.h"

#include "engine/Transform.h"

namespace game {

void RotatingUI::Update() { transform().Rotate({0.0f, 0.0f, rotationSpeed}); }

}  // namespace game
