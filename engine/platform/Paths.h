#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Where the game keeps its files on this machine.
class Paths {
 public:
  // The save folder: CARCOMBAT_DATA_DIR, else $XDG_DATA_HOME/carcombat, else
  // ~/.local/share/carcombat. An explicit --data-dir overrides all three.
  static std::filesystem::path DataDir();
  static void SetDataDirOverride(const std::filesystem::path& dir);
  // The save file inside the save folder.
  static std::filesystem::path StoreFile();
  // $XDG_CONFIG_HOME/carcombat, else ~/.config/carcombat.
  static std::filesystem::path ConfigDir();
  // Files the game can make again: $XDG_CACHE_HOME/carcombat, else ~/.cache/carcombat.
  static std::filesystem::path CacheDir();
  // The game's data files: CARCOMBAT_ASSETS_DIR, else an installed game's
  // <prefix>/share/carcombat/assets, else the source tree's assets/.
  static std::filesystem::path AssetsDir();
  // What the build makes (sounds, models): <exe dir>/../<name> in the build tree, else an
  // installed game's <prefix>/share/carcombat/<name>.
  static std::filesystem::path BuiltDir(const std::string& name);
  // $XDG_STATE_HOME/carcombat, else ~/.local/state/carcombat: the log.
  static std::filesystem::path StateDir();
};

}  // namespace engine
