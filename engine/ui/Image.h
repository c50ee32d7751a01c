#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/ui/Color.h"

namespace engine {

struct Texture;

// A picture on the canvas. A filled image shows the fillAmount share of itself (bars).
class Image final : public Component {
 public:
  enum class Type { Simple, Filled };

  std::string sprite;
  // A downloaded picture; when set it is shown instead of the sprite.
  std::shared_ptr<const Texture> picture;
  Color color;
  Type type = Type::Simple;
  float fillAmount = 1.0f;
  bool preserveAspect = false;
  bool raycastTarget = true;
};

}  // namespace engine
