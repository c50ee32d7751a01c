// Writes every game sound as <out dir>/<name>.wav; run by the build.
#include "engine/audio/Synth.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

// Renders each clip the synthesiser lists, encodes it as WAV and writes it out, stopping with 1 at
// the first file that fails.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <out dir>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path outDir = argv[1];
  std::error_code error;
  // The error is not examined here; if the folder is missing, the first file fails to open and the
  // check below reports it.
  std::filesystem::create_directories(outDir, error);
  for (const auto& name : engine::Synth::ClipNames()) {
    const auto wav = engine::Synth::EncodeWav(engine::Synth::Render(name));
    std::ofstream file(outDir / (name + ".wav"), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    if (!file) {
      std::fprintf(stderr, "can't write %s.wav into %s\n", name.c_str(), outDir.c_str());
      return 1;
    }
  }
  return 0;
}
