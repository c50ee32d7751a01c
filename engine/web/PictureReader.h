#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Texture.h"

namespace engine {

// A downloaded picture: PNG or JPEG only, at most maxSide pixels a side, read from its header
// before anything is decoded (a small file can hold a huge picture). Nothing, with error set,
// for anything else.
std::shared_ptr<const Texture> ReadPicture(std::string_view bytes, int maxSide, std::string& error);

}  // namespace engine
