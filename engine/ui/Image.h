#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ui/Color.h"

namespace engine {

// A picture on the canvas. A filled image shows the fillAmount share of itself (bars).
class Image : public Component {
 public:
  enum class Type { Simple, Filled };

  std::string sprite;
  Color color;
  Type type = Type::Simple;
  float fillAmount = 1.0f;
  bool preserveAspect = false;
  bool raycastTarget = true;
};

}  // namespace engine
