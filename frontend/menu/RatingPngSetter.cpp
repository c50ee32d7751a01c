/*
 * Draws a new random fill for the rating image on each enable.
 */
#include "frontend/menu/RatingPngSetter.h"

#include "engine/Random.h"

namespace game {

void RatingPngSetter::OnEnable() {
  if (engine::Image* image = ratingImage.get())
    image->fillAmount = engine::Random::Range(kLowestFill, 1.0f);
}

}  // namespace game
