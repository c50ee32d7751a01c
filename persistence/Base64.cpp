/*
 * Converts between bytes and Base64 text by packing three bytes into a 24-bit group and cutting it
 * into four 6-bit values, highest first; Decode runs the same steps backwards. Empty input gives
 * empty output both ways.
 */
#include "persistence/Base64.h"

#include <algorithm>

namespace game {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c) {
  const auto at = kAlphabet.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = std::uint32_t{bytes[i]} << 16;
    if (count > 1) group |= std::uint32_t{bytes[i + 1]} << 8;
    if (count > 2) group |= bytes[i + 2];
    // A group of count bytes gives count + 1 characters and then padding. The single byte 0x4d
    // becomes 0x4d0000, whose first values are 19 and 16, so the text is "TQ==".
    for (std::size_t s = 0; s < 4; ++s)
      text += s <= count ? kAlphabet[(group >> (18 - 6 * s)) & 0x3f] : '=';
  }
  return text;
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    std::size_t padding = 0;
    // Padding is recognised in the last group only. Anywhere else '=' is not in the alphabet, so
    // SextetOf returns -1 and the text is refused.
    if (i + 4 == text.size() && text[i + 3] == '=') padding = text[i + 2] == '=' ? 2 : 1;
    std::uint32_t group = 0;
    for (std::size_t s = 0; s < 4 - padding; ++s) {
      const int sextet = SextetOf(text[i + s]);
      if (sextet < 0) return std::nullopt;
      group |= static_cast<std::uint32_t>(sextet) << (18 - 6 * s);
    }
    // Bits under the padding must be zero, or two texts would decode to the same bytes.
    if ((padding == 1 && (group & 0xff)) || (padding == 2 && (group & 0xffff))) return std::nullopt;
    for (std::size_t b = 0; b < 3 - padding; ++b)
      bytes.push_back(static_cast<std::uint8_t>(group >> (16 - 8 * b)));
  }
  return bytes;
}

}  // namespace game
