/*
 * Packs an integer array into one printable string and back. Encode builds a byte buffer, a type
 * byte and then four bytes per value, and hands it to Base64; Decode undoes the steps in reverse
 * and checks the layout before reading any value.
 */
#include "persistence/IntArrayEncoding.h"

#include "persistence/Base64.h"

namespace game {
namespace {

constexpr std::uint8_t kIntArrayType = 1;
constexpr std::size_t kIntSize = 4;

}  // namespace

std::string IntArrayEncoding::Encode(const std::vector<std::int32_t>& values) {
  // The type byte goes first, so an empty array still encodes to one byte and decodes back to an
  // empty array instead of an error.
  std::vector<std::uint8_t> bytes{kIntArrayType};
  bytes.reserve(1 + values.size() * kIntSize);
  for (const std::int32_t value : values) {
    // Shifting is done on the unsigned form, so negative values keep their bit pattern: 258 gives
    // 02 01 00 00 and -1 gives FF FF FF FF.
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t b = 0; b < kIntSize; ++b)
      bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * b)));
  }
  return Base64::Encode(bytes);
}

std::optional<std::vector<std::int32_t>> IntArrayEncoding::Decode(std::string_view text,
                                                                  std::string& error) {
  const auto bytes = Base64::Decode(text);
  if (!bytes) {
    error = "it is not valid Base64";
    return std::nullopt;
  }
  if (bytes->empty() || bytes->front() != kIntArrayType) {
    error = "it does not start with the integer array type byte";
    return std::nullopt;
  }
  // The emptiness test above must come first, because size() - 1 would wrap on an empty buffer.
  // Nine bytes hold two integers; seven leave 6 % 4 = 2 and are refused.
  if ((bytes->size() - 1) % kIntSize != 0) {
    error = "its length is not a whole number of integers";
    return std::nullopt;
  }
  std::vector<std::int32_t> values;
  for (std::size_t at = 1; at < bytes->size(); at += kIntSize) {
    std::uint32_t bits = 0;
    for (std::size_t b = 0; b < kIntSize; ++b) bits |= std::uint32_t{(*bytes)[at + b]} << (8 * b);
    values.push_back(static_cast<std::int32_t>(bits));
  }
  return values;
}

}  // namespace game
