/*
 * Tests layer bits in an int mask.
 */
#include "foundation/MaskExtentions.h"

#include <string>

#include "foundation/GameDebugExtensions.h"

namespace game::MaskExtentions {

bool LayerInMask(int mask, int layer) {
  if (layer < 0 || layer > 31) {
    GameDebugExtensions::LogWarning(
        "LayerInMask: layer " + std::to_string(layer) + " is not in 0..31", true);
    return false;
  }
  // Shifting as unsigned keeps bit 31 from smearing the sign. Mask 5 with layer 2 gives 1, so
  // true.
  return ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}

}  // namespace game::MaskExtentions
