// Writes the game's low-poly models as binary glTF into a folder, deterministically.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/model/ModelFile.h"
#include "tools/modelgen/Catalogue.h"
#include "tools/modelgen/SurfaceTextures.h"

// Exits with 2 on a wrong argument count and with 1 as soon as the models, one .glb or the
// surfaces fail, so files written before the failure stay in the folder.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: carcombat_modelgen ASSETS_DIR OUT_DIR\n";
    return 2;
  }
  const std::filesystem::path out = argv[2];
  std::filesystem::create_directories(out);
  std::vector<engine::ModelData> models;
  if (!modelgen::AllModels(argv[1], models)) return 1;
  for (const engine::ModelData& model : models) {
    if (!engine::ModelFile::WriteGlb(out / (model.name + ".glb"), model)) {
      std::cerr << "modelgen: cannot write " << (out / (model.name + ".glb")) << "\n";
      return 1;
    }
  }
  if (!modelgen::WriteSurfaces(out / "surfaces")) return 1;
  // Written last, so a run that stops early leaves the stamp untouched.
  std::ofstream(out / ".stamp") << models.size() << " models\n";
  return 0;
}
