// Writes known values to a save as fast as it can and reports each one once the store has
// acknowledged it, until it is killed. The crash test drives it.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "engine/store/PersistentStore.h"

namespace {

void Acknowledge(long index) {
  const std::string line = std::to_string(index) + "\n";
  if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
    std::_Exit(4);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  auto store = engine::PersistentStore::Open(argv[1]);
  if (!store) return 1;
  for (long i = std::atol(argv[2]);; ++i) {
    // A new key each time, and one of a few keys overwritten over and over.
    if (!store->SetInt("k" + std::to_string(i), static_cast<int>(i))) return 3;
    if (!store->SetString("s" + std::to_string(i % 50), "value-" + std::to_string(i))) return 3;
    Acknowledge(i);
  }
}
