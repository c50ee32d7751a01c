#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// How the older stores keep an integer array in one string value: Base64 of a type byte
// (1 for integers) followed by each value as 4 bytes, least significant first.
class IntArrayEncoding {
 public:
  static std::string Encode(const std::vector<std::int32_t>& values);
  // On failure, nullopt and the reason in `error`.
  static std::optional<std::vector<std::int32_t>> Decode(std::string_view text, std::string& error);
};

}  // namespace game
