#pragma once

#include "engine/ui/MeshEffect.h"

namespace game {

// A two-colour gradient over a widget's mesh: EndColor at the bottom (left) edge, StartColor
// at the top (right); a positive Offset shifts it toward EndColor.
class TextGradient1 : public engine::BaseMeshEffect {
 public:
  enum class Type { Vertical = 0, Horizontal = 1 };

  Type GradientType = Type::Vertical;
  float Offset = 0.0f;
  engine::Color StartColor = engine::Color::White();
  engine::Color EndColor = engine::Color::Black();

  // A mesh without extent along the gradient is all StartColor.
  void ModifyMesh(std::vector<engine::UIVertex>& vertices) override;
};

}  // namespace game
