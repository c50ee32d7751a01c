#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/model/ModelData.h"

namespace modelgen {

// The arena pieces and pick-ups the generator knows, by model name.
std::vector<std::string> PropNames();

// A piece filling the unit box about the origin (its collider's box stretches it); the part
// named "Paint" takes the colour the arena gives it. Nothing for a name it does not know.
std::optional<engine::ModelData> PropModel(const std::string& name);

}  // namespace modelgen
