/*
 * Works out each folder from the environment on every call, so a changed variable shows in the
 * next answer. The game's own variables are taken as given, XDG ones only when absolute, and the
 * home folder is the last resort for the per-user folders. The one piece of shared state is the
 * data folder override, which a mutex guards. Nothing here creates a folder, so a returned path
 * may not exist yet.
 */
#include "engine/platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/Log.h"

#ifndef CARCOMBAT_DEFAULT_ASSETS_DIR
#define CARCOMBAT_DEFAULT_ASSETS_DIR "assets"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

// Not a Static: the override comes from the command line before any engine starts and
// must outlive engine restarts.
std::mutex overrideMutex;
std::optional<fs::path> dataDirOverride;

std::optional<fs::path> Env(const char* name) {
  const char* value = std::getenv(name);
  // An empty variable counts as unset, so the caller falls through to its next choice.
  if (!value || !*value) return std::nullopt;
  return fs::path(value);
}

// The XDG rules say relative values are to be ignored.
std::optional<fs::path> XdgEnv(const char* name) {
  auto value = Env(name);
  if (value && value->is_relative()) return std::nullopt;
  return value;
}

fs::path Home() {
  if (auto home = Env("HOME")) return *home;
  // Reached when HOME is unset or empty. The entry lives in storage that getpwuid reuses, so the
  // folder is copied into a path at once.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
    return entry->pw_dir;
  Log::Warning("no home folder found; keeping game files in the current folder");
  std::error_code ec;
  fs::path here = fs::current_path(ec);
  return ec ? fs::path(".") : here;
}

fs::path ExecutableDir() {
  std::error_code ec;
  // The link names the running binary whatever the working folder is. On failure "." is returned,
  // whose parent is the empty path, so Installed("assets") becomes the relative
  // "share/carcombat/assets".
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path(".") : exe.parent_path();
}

// Where `cmake --install` puts the game's files, beside the installed binary's bin/.
fs::path Installed(const std::string& name) {
  return ExecutableDir().parent_path() / "share" / "carcombat" / name;
}

}  // namespace

fs::path Paths::DataDir() {
  {
    // The override is copied out under the lock, which is released before the environment is read.
    std::lock_guard lock(overrideMutex);
    if (dataDirOverride) return *dataDirOverride;
  }
  if (auto dir = Env("CARCOMBAT_DATA_DIR")) return *dir;
  if (auto dir = XdgEnv("XDG_DATA_HOME")) return *dir / "carcombat";
  return Home() / ".local" / "share" / "carcombat";
}

void Paths::SetDataDirOverride(const fs::path& dir) {
  std::lock_guard lock(overrideMutex);
  // An empty path clears the override, which puts DataDir back on the environment.
  if (dir.empty())
    dataDirOverride.reset();
  else
    dataDirOverride = dir;
}

fs::path Paths::StoreFile() { return DataDir() / "prefs.db"; }

fs::path Paths::ConfigDir() {
  if (auto dir = XdgEnv("XDG_CONFIG_HOME")) return *dir / "carcombat";
  return Home() / ".config" / "carcombat";
}

fs::path Paths::CacheDir() {
  if (auto dir = XdgEnv("XDG_CACHE_HOME")) return *dir / "carcombat";
  return Home() / ".cache" / "carcombat";
}

fs::path Paths::AssetsDir() {
  if (auto dir = Env("CARCOMBAT_ASSETS_DIR")) return *dir;
  std::error_code ec;
  // With an error code passed in, an unreadable folder counts as absent instead of throwing.
  if (const fs::path installed = Installed("assets"); fs::is_directory(installed, ec))
    return installed;
  return CARCOMBAT_DEFAULT_ASSETS_DIR;
}

fs::path Paths::BuiltDir(const std::string& name) {
  std::error_code ec;
  const fs::path built = ExecutableDir().parent_path() / name;
  return fs::is_directory(built, ec) ? built : Installed(name);
}

fs::path Paths::StateDir() {
  if (auto dir = XdgEnv("XDG_STATE_HOME")) return *dir / "carcombat";
  return Home() / ".local" / "state" / "carcombat";
}

}  // namespace engine
