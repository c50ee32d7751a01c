#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/ui/MeshRenderer.h"
#include "gameplay/content/ArenaContent.h"
#include "support/EngineFixture.h"

namespace {

using ArenaShadowsTest = EngineTest;

// The ground only takes shadows (drawing it into the sun's map would cost the whole map);
// everything standing on it casts them.
TEST_F(ArenaShadowsTest, OnlyTheGroundCastsNoShadow) {
  for (int environment = 0; environment < 4; ++environment) {
    engine::NavMeshGeometry walkable;
    ASSERT_TRUE(game::ArenaContent::Build(environment, walkable));
  }
  int grounds = 0, casters = 0;
  for (const auto* renderer : engine::FindObjectsOfType<engine::MeshRenderer>()) {
    const bool ground = renderer->gameObject().parent()->name == "ground";
    EXPECT_EQ(renderer->castShadows, !ground) << renderer->gameObject().name;
    ++(ground ? grounds : casters);
  }
  EXPECT_EQ(grounds, 4);
  EXPECT_GT(casters, 4);
}

}  // namespace
