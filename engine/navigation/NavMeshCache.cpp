/*
 * Keeps built navigation meshes on disk, each file a fixed header followed by Detour's raw tile
 * data. Load finds the file by the key's arena hash, checks the header against the bytes and the
 * key's input hash, and only then hands the tile to Detour; a file that fails is logged and gives
 * no mesh. Store writes the same layout. Since the file name leaves out the input hash, a mesh
 * built with other settings replaces the earlier one for the same geometry.
 */
#include "engine/navigation/NavMeshCache.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <unistd.h>
#include <xxhash.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The file: this header, then the tile data Detour made.
struct Header {
  std::array<char, 8> magic;
  std::uint64_t input;     // NavMeshKey::input of what it was built from
  std::uint64_t size;      // bytes of tile data
  std::uint64_t checksum;  // of the tile data
};
// Header is copied to and from disk as raw memory, so a new field layout needs a new value here to
// turn old files away.
constexpr std::array<char, 8> kMagic{'C', 'C', 'N', 'A', 'V', 'M', 'S', '1'};

// Pads to 16 digits, so 255 gives 00000000000000ff; the 17th character is the terminator.
std::string Hex(std::uint64_t value) {
  std::array<char, 17> text{};
  std::snprintf(text.data(), text.size(), "%016llx", static_cast<unsigned long long>(value));
  return text.data();
}

// A file that cannot be opened reads as empty, which Problem then reports as too short.
std::vector<char> ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Why the bytes are no mesh for `key`, or empty; `stale` tells an outdated file from a broken one.
std::string Problem(const std::vector<char>& bytes, const NavMeshKey& key, bool& stale) {
  stale = false;
  Header header{};
  if (bytes.size() < sizeof(header)) return "it is too short";
  std::memcpy(&header, bytes.data(), sizeof(header));
  if (header.magic != kMagic) return "it is not a navigation mesh file";
  // The header takes 32 bytes, so a 1000-byte file must claim exactly 968 bytes of tile data.
  const std::size_t size = bytes.size() - sizeof(header);
  if (header.size != size) return "its size does not match";
  if (header.checksum != XXH3_64bits(bytes.data() + sizeof(header), size))
    return "its checksum does not match";
  // Compared last, so only an intact file can be called stale; the earlier returns leave the flag
  // false.
  stale = header.input != key.input;
  return stale ? "it was built from other level data or settings" : "";
}

DetourMesh FromTileData(const char* bytes, std::size_t size) {
  DetourMesh mesh(dtAllocNavMesh());
  // Detour needs its own copy from dtAlloc, because DT_TILE_FREE_DATA makes the mesh release it
  // with dtFree.
  auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(size), DT_ALLOC_PERM));
  if (!mesh || !data) {
    dtFree(data);
    return nullptr;
  }
  std::memcpy(data, bytes, size);
  // The mesh owns the tile data only once init succeeds.
  if (dtStatusFailed(mesh->init(data, static_cast<int>(size), DT_TILE_FREE_DATA))) {
    dtFree(data);
    return nullptr;
  }
  return mesh;
}

}  // namespace

fs::path NavMeshCache::File(const NavMeshKey& key) const {
  return folder_ / (Hex(key.arena) + ".navmesh");
}

DetourMesh NavMeshCache::Load(const NavMeshKey& key) const {
  const fs::path file = File(key);
  std::error_code ec;
  // A missing file is the normal first run, so it returns before any warning.
  if (!fs::is_regular_file(file, ec)) return nullptr;
  const std::vector<char> bytes = ReadAll(file);
  bool stale = false;
  std::string problem = Problem(bytes, key, stale);
  DetourMesh mesh;
  if (problem.empty()) {
    mesh = FromTileData(bytes.data() + sizeof(Header), bytes.size() - sizeof(Header));
    if (!mesh) problem = "Detour does not take its tile data";
  }
  if (!problem.empty())
    Log::Warning("NavMesh cache '" + file.string() + "' is " + (stale ? "stale" : "damaged") +
                 " (" + problem + "); building the mesh again");
  return mesh;
}

void NavMeshCache::Store(const NavMeshKey& key, const dtNavMesh& mesh) const {
  // The builder makes single-tile meshes, so tile 0 holds the whole mesh.
  const dtMeshTile* tile = mesh.getTile(0);
  if (!tile || !tile->data || tile->dataSize <= 0) return;
  const auto size = static_cast<std::size_t>(tile->dataSize);
  const Header header{kMagic, key.input, size, XXH3_64bits(tile->data, size)};
  const fs::path file = File(key);
  // Written aside and renamed, so a reader never sees half a file.
  const fs::path part = file.string() + ".part" + std::to_string(getpid());
  std::error_code ec;
  fs::create_directories(folder_, ec);
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof(header));
    out.write(reinterpret_cast<const char*>(tile->data), static_cast<std::streamsize>(size));
    // Flushing here brings out write errors before the rename; the end of the block closes the
    // file.
    if (!out.flush()) ec = std::make_error_code(std::errc::io_error);
  }
  if (!ec) fs::rename(part, file, ec);
  if (!ec) return;
  // The failure is already known, so this reuse of the error code drops the result of the cleanup.
  fs::remove(part, ec);
  Log::Warning("NavMesh cache: cannot write '" + file.string() +
               "'; the mesh will be built again next time");
}

}  // namespace engine
