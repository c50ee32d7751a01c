#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

namespace engine {

// The generated materials of the current OpenGL context: for a model name, its surface's
// base colour and normal map (uploaded once, repeating, mipmapped) and the metres one repeat
// spans. What to use comes from "<folder>/index.json", written by the model generator.
class SurfaceLibrary {
 public:
  struct Surface {
    unsigned int albedo = 0;
    unsigned int normal = 0;
    float metres = 4.0f;
  };

  // The generated models' folder's "surfaces" unless told.
  explicit SurfaceLibrary(std::filesystem::path folder = {});
  ~SurfaceLibrary();
  SurfaceLibrary(const SurfaceLibrary&) = delete;
  SurfaceLibrary& operator=(const SurfaceLibrary&) = delete;

  // Null when the model has no surface or its pictures cannot be read (logged once).
  const Surface* ForModel(const std::string& model);
  // What the uploaded pictures take, mipmaps included.
  std::size_t TextureBytes() const { return bytes_; }

  // The index's file names: "<surface>.png" and "<surface>_normal.png".
  static std::filesystem::path AlbedoFile(const std::filesystem::path& folder,
                                          const std::string& surface);
  static std::filesystem::path NormalFile(const std::filesystem::path& folder,
                                          const std::string& surface);

 private:
  std::pair<unsigned int, unsigned int> Upload(const std::string& surface);

  std::filesystem::path folder_;
  std::map<std::string, std::pair<std::string, float>> uses_;              // model: surface, metres
  std::map<std::string, std::pair<unsigned int, unsigned int>> textures_;  // by surface; 0: failed
  std::map<std::string, Surface> loaded_;                                  // by model
  std::size_t bytes_ = 0;
};

}  // namespace engine
