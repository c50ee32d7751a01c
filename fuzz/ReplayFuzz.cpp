// A replay file of any bytes: refused with a reason when damaged, never read past its end or
// into a huge allocation. The first byte picks whether the rest is the whole file or the
// content that the file compresses (compressed here, so the reader behind zstd is reached).
#include <zstd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char* rest = reinterpret_cast<const char*>(data + 1);
  std::string file;
  if (data[0] & 1) {
    file.assign("CCREPLAY\x01\0\0\0", 12);
    const std::size_t bound = ZSTD_compressBound(size - 1);
    file.resize(12 + bound);
    const std::size_t packed = ZSTD_compress(file.data() + 12, bound, rest, size - 1, 1);
    if (ZSTD_isError(packed)) return 0;
    file.resize(12 + packed);
  } else {
    file.assign(rest, size - 1);
  }
  std::string error;
  if (const auto replay = engine::Replay::Decode(file, &error)) replay->Encode();
  return 0;
}
