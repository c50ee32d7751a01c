#pragma once

#include <filesystem>
#include <vector>

#include "engine/model/ModelData.h"

namespace modelgen {

// Every model the game's data names: one per vehicle template (from vehicles.json), the
// wheel, and the arena pieces and pick-ups. False, with the reason on stderr, when the data
// cannot be read.
bool AllModels(const std::filesystem::path& assetsDir, std::vector<engine::ModelData>& out);

}  // namespace modelgen
