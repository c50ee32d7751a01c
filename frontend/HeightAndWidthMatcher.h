#pragma once

#include "engine/Component.h"
#include "engine/ui/Image.h"

namespace game {

// Makes an image (its own when none is set) as wide as its parent is tall, keeping its
// aspect, once: on the first frame in which there is an image.
class HeightAndWidthMatcher : public engine::Component {
 public:
  engine::Ref<engine::Image> _image;
  bool isSetted = false;

 protected:
  void Update() override;
};

}  // namespace game
