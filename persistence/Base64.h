#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Standard alphabet with '=' padding, as the older stores wrote their arrays.
class Base64 {
 public:
  static std::string Encode(std::span<const std::uint8_t> bytes);
  // nullopt for anything that is not canonical padded Base64.
  static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace game
