/*
 * Turns a plain name into a parsed JSON document, reading the disk once per name. A request is
 * checked as a name, looked up in the cache, and only then read from the current assets folder;
 * the outcome, good or bad, is stored under the name. Callers get pointers into that cache, which
 * changing the folder empties.
 */
#include "engine/Resources.h"

#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Static.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Far above any real asset; stops a stray huge file from eating memory.
constexpr std::uintmax_t kMaxJsonBytes = 16u * 1024u * 1024u;

// A failed load is kept as nullopt so a missing asset asked for every frame logs once.
using Cache = std::map<std::string, std::optional<nlohmann::json>, std::less<>>;
// Handed-out pointers aim into this map, whose nodes stay put as later entries are added.
Static<Cache> cache;
Static<std::optional<fs::path>> assetsDirOverride;

// Returns the reason for refusal, or nullopt when the name is acceptable.
std::optional<std::string_view> WhyNotAResourceName(std::string_view name) {
  if (name.empty()) return "the name is empty";
  if (name.size() > 200) return "the name is too long";
  // Unsigned, because where char is signed the bytes of UTF-8 letters would be negative and count
  // as control characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f) return "the name contains control characters";
  if (name.find_first_of("/\\") != std::string_view::npos)
    return "the name contains a path separator";
  if (name.find("..") != std::string_view::npos) return "the name contains \"..\"";
  if (name.front() == '.') return "the name starts with a dot";
  return std::nullopt;
}

std::string Position(const std::string& text, std::size_t byte) {
  std::size_t line = 1, column = 1;
  const std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::optional<nlohmann::json> Resources::ReadJsonFile(const fs::path& file, std::string& error) {
  std::error_code ec;
  const auto status = fs::status(file, ec);
  if (!fs::exists(status)) {
    error = "the file does not exist";
    return std::nullopt;
  }
  if (!fs::is_regular_file(status)) {
    error = "it is not a regular file";
    return std::nullopt;
  }
  // Checked before reading, so an oversized file never reaches memory.
  const auto size = fs::file_size(file, ec);
  if (ec || size > kMaxJsonBytes) {
    error = ec ? "its size cannot be read" : "it is too large";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "it cannot be opened";
    return std::nullopt;
  }
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "it cannot be read";
    return std::nullopt;
  }
  if (content.find_first_not_of(" \t\r\n") == std::string::npos) {
    error = "the file is empty";
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(content);
  } catch (const nlohmann::json::parse_error& e) {
    // e.what() quotes the text around the fault, which may be a key; report the place only.
    error = "malformed JSON at " + Position(content, e.byte);
  } catch (const nlohmann::json::exception&) {
    // Reached by errors that carry no byte position, such as a number too large for a double.
    error = "malformed JSON";
  }
  return std::nullopt;
}

const nlohmann::json* Resources::Load(std::string_view name) {
  if (auto why = WhyNotAResourceName(name)) {
    Log::Error("Resources: refused to load '" + Log::ForLine(name) + "': " + std::string(*why));
    return nullptr;
  }
  auto& loaded = cache.get();
  // A remembered failure returns nullptr here without a second log line.
  if (auto it = loaded.find(name); it != loaded.end()) return it->second ? &*it->second : nullptr;

  const fs::path file = AssetsDir() / (std::string(name) + ".json");
  std::string error;
  auto json = ReadJsonFile(file, error);
  if (!json)
    Log::Error("Resources: could not load '" + std::string(name) + "' from " + file.string() +
               ": " + error);
  const auto it = loaded.emplace(std::string(name), std::move(json)).first;
  return it->second ? &*it->second : nullptr;
}

void Resources::SetAssetsDir(const fs::path& dir) {
  assetsDirOverride = dir;
  // Entries are keyed by name alone, so old content and old failures would otherwise answer for
  // the new folder.
  cache->clear();
}

fs::path Resources::AssetsDir() {
  const auto& dir = assetsDirOverride.get();
  return dir ? *dir : Paths::AssetsDir();
}

}  // namespace engine
