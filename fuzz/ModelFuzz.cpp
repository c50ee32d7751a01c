// Model files from a modelling tool or a mod: whatever a .glb or .gltf holds is read by the
// same function the model library uses, and what it gives must be safe to draw.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "engine/Log.h"
#include "engine/model/ModelFile.h"
#include "fuzz/Scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::SetConsole(false);
  const std::filesystem::path& dir = ScratchPath("model");
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "Model.glb";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const auto model = engine::ModelFile::Read(file);
  if (!model) return 0;
  for (const engine::ModelPart& part : model->parts) {
    for (const std::uint32_t index : part.indices)
      if (index >= part.vertices.size()) __builtin_trap();
    if (part.texture &&
        part.texture->rgba.size() != static_cast<std::size_t>(part.texture->width) *
                                         static_cast<std::size_t>(part.texture->height) * 4)
      __builtin_trap();
  }
  return 0;
}
