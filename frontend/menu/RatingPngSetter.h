#pragma once

#include "engine/ui/Image.h"

namespace game {

// The star rating on the rate-us panel: a different fill, never below 0.83, on every visit.
class RatingPngSetter : public engine::Component {
 public:
  engine::Ref<engine::Image> ratingImage;

  static constexpr float kLowestFill = 0.83f;

 protected:
  void OnEnable() override;
};

}  // namespace game
