#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/Paths.h"
#include "engine/render/SpriteStyles.h"
#include "support/EngineFixture.h"

namespace {

using nlohmann::json;
using SpriteStylesTest = EngineTest;

// Every picture a screen lays out is drawn as something: an icon, a bar, or a see-through
// backing in its own colour. An opaque image with no style would be a blank slab.
TEST_F(SpriteStylesTest, NoLaidOutImageIsABlankSlab) {
  int images = 0;
  const std::function<void(const json&, const std::string&)> walk = [&](const json& node,
                                                                        const std::string& file) {
    if (node.is_array())
      for (const json& child : node) walk(child, file);
    if (!node.is_object()) return;
    if (node.value("widget", std::string()) == "image" && node.contains("sprite")) {
      ++images;
      const std::string name = node.value("name", std::string());
      const json colour = node.value("colour", json::array());
      const bool backing = colour.size() == 4 && colour[3].get<float>() < 1.0f;
      EXPECT_TRUE(engine::FindSpriteStyle(node["sprite"], name) || backing)
          << file << ": " << name << " (" << node["sprite"] << ")";
    }
    for (const auto& [key, child] : node.items()) walk(child, file);
  };
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(engine::Paths::AssetsDir() / "ui")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    walk(json::parse(in), entry.path().filename().string());
  }
  EXPECT_GT(images, 10);
}

}  // namespace
