#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

// A path of this fuzzing process's own, removed when it exits, and memory-backed where there
// is one: SQLite's syncs to a disk would otherwise take most of the time.
inline const std::filesystem::path& ScratchPath(const std::string& name) {
  struct Scratch {
    std::filesystem::path path;
    ~Scratch() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Scratch scratch{[&] {
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    return root / ("carcombat-fuzz-" + name + "-" + std::to_string(::getpid()));
  }()};
  return scratch.path;
}
