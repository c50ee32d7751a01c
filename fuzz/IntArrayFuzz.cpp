// The older stores' integer arrays: whatever decodes must encode back to the same text,
// since only canonical Base64 is accepted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "persistence/Base64.h"
#include "persistence/IntArrayEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto bytes = game::Base64::Decode(text); bytes && game::Base64::Encode(*bytes) != text)
    std::abort();
  std::string error;
  if (auto values = game::IntArrayEncoding::Decode(text, error);
      values && game::IntArrayEncoding::Encode(*values) != text)
    std::abort();
  return 0;
}
