// A save file of any bytes: opened (or moved aside), listed, read and written.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/store/PersistentStore.h"
#include "fuzz/Scratch.h"

// Writes the input as a database file in an emptied scratch directory, opens it as a store, reads
// each listed key both as an integer and as a string whatever its stored type, then writes one
// value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::SetConsole(false);
  const auto& dir = ScratchPath("save");
  // Also clears anything an earlier input left beside the file.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto file = dir / "prefs.db";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (auto store = engine::PersistentStore::Open(file)) {
    for (const auto& entry : store->List()) {
      store->GetInt(entry.key);
      store->GetString(entry.key);
    }
    store->SetInt("Coins", 1);
  }
  return 0;
}
