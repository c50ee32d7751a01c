#pragma once

namespace game::MaskExtentions {

// Whether bit `layer` of the mask is set; a layer outside 0..31 is logged and is in no mask.
bool LayerInMask(int mask, int layer);

}  // namespace game::MaskExtentions
