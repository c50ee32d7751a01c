/*
 * Checks that the guns of differently built player cars hit an enemy parked straight ahead. Each
 * case loads free ride with one vehicle, switches off the enemy groups, parks a named enemy 25
 * units in front and holds the fire button for 1.5 s. The shots pass if the enemy lost HP or was
 * destroyed.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "combat/ai/AIGroup.h"
#include "combat/vehicle/VehicleDamage.h"
#include "engine/Engine.h"
#include "gameplay/content/PrefabsContainer.h"
#include "packages/ai/EnemyDriver.h"
#include "persistence/PlayerPrefsHandler.h"
#include "support/GameplayFixture.h"
#include "support/TestNames.h"

namespace {

struct AimCase {
  int vehicle;
  const char* build;  // of the player's car
  const char* enemy;
};

// GoogleTest finds this overload by argument-dependent lookup and prints "sedan at Scout" instead
// of the struct's raw bytes.
void PrintTo(const AimCase& c, std::ostream* os) { *os << c.build << " at " << c.enemy; }

// A parked car holding the fire button at an enemy parked straight ahead, for every pairing of
// low, middling and tall cars: the shots must hit, whichever roof the guns sit on.
class PlayerAimTest : public GameplayTest, public testing::WithParamInterface<AimCase> {
 protected:
  engine::GameObject& ParkEnemyAhead(const std::string& name, float distance) {
    engine::GameObject* car = player();
    for (const auto& enemy : registry()->prefabsContainer->enemyPrefabs) {
      if (!enemy || enemy->name != name) continue;
      engine::GameObject& copy = engine::Instantiate(*enemy);
      // Placed along the car's own forward direction and half a unit higher, so that it settles
      // onto the ground and not into it.
      copy.transform().SetPosition(car->transform().position() +
                                   car->transform().forward() * distance +
                                   glm::vec3(0.0f, 0.5f, 0.0f));
      copy.transform().SetRotation(car->transform().rotation());
      // With its driver off the enemy stays where it was parked, so a miss cannot be put down to
      // it driving away.
      copy.GetComponent<ai::EnemyDriver>()->SetEnabled(false);
      registry()->enemiesCarContainer.emplace_back(&copy);
      return copy;
    }
    ADD_FAILURE() << "no enemy " << name;
    // A reference has to be returned even on failure. The recorded failure already fails the test,
    // so the player's car only stands in to let it finish.
    return *car;
  }
};

TEST_P(PlayerAimTest, BulletsHitAnEnemyStraightAhead) {
  Selection selection;
  selection.mode = 2;
  selection.vehicle = GetParam().vehicle;
  ASSERT_TRUE(LoadGamePlay(selection));
  // Leaves the parked car as the one enemy in play, with no others driving into the line of fire.
  for (game::AIGroup* group : engine::FindObjectsOfType<game::AIGroup>())
    group->gameObject().SetActive(false);
  game::PlayerPrefsHandler::SetBulletCount(200);
  Seconds(2.0);  // settled on its wheels
  engine::GameObject& enemy = ParkEnemyAhead(GetParam().enemy, 25.0f);
  Seconds(1.0);
  // Held by reference: shots that wreck the enemy destroy it.
  const engine::Ref<game::VehicleDamage> damage = enemy.GetComponent<game::VehicleDamage>();
  ASSERT_TRUE(damage);
  const float before = damage->HP;
  controller()->GetButtonDownShootBullet();
  Seconds(1.5);
  controller()->GetButtonUpShootBullet();
  // An empty reference means the enemy was wrecked, which counts as a hit. It is tested first, so
  // HP is never read from a destroyed component.
  EXPECT_TRUE(!damage || damage->HP < before)
      << "no shot of the " << GetParam().build << " hit the " << GetParam().enemy;
}

INSTANTIATE_TEST_SUITE_P(
    Cars, PlayerAimTest,
    testing::Values(AimCase{0, "sedan", "Scout"}, AimCase{0, "sedan", "Juggernaut"},
                    AimCase{20, "buggy", "Gunner"}, AimCase{20, "buggy", "Juggernaut"},
                    AimCase{25, "monster", "Scout"}, AimCase{25, "monster", "Gunner"},
                    AimCase{25, "monster", "Juggernaut"}),
    [](const testing::TestParamInfo<AimCase>& param) {
      return TestName(param.param.build, "_at_", param.param.enemy);
    });

}  // namespace
