#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "combat/ai/AIGroup.h"
#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "gameplay/arena/PerformStuntInstance.h"
#include "gameplay/bot/PlayerBot.h"
#include "gameplay/content/PrefabsContainer.h"
#include "packages/ai/EnemyDriver.h"
#include "support/GameplayFixture.h"

using StuntType = game::GameObjectsContainer::StuntType;

namespace {

class PlayerBotTest : public GameplayTest {
 protected:
  // Free ride on an arena with no enemy about, the bot at the wheel.
  game::PlayerBot& DriveAlone() {
    Selection selection;
    selection.mode = 2;
    EXPECT_TRUE(LoadGamePlay(selection));
    for (game::AIGroup* group : engine::FindObjectsOfType<game::AIGroup>())
      group->gameObject().SetActive(false);
    return engine::GameObject::Create("bot").AddComponent<game::PlayerBot>();
  }

  // Every second: the longest the car has lain on its side, outside stunts.
  float RunFor(double seconds) {
    float tipped = 0.0f, longest = 0.0f;
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
      Frames(1);
      const bool over = player()->transform().up().y < 0.5f && !controller()->inStuntState;
      tipped = over ? tipped + 1.0f / 60.0f : 0.0f;
      longest = std::max(longest, tipped);
    }
    return longest;
  }
};

TEST_F(PlayerBotTest, WithNoEnemyAboutItRunsTheRamps) {
  game::PlayerBot& bot = DriveAlone();
  EXPECT_LT(RunFor(90.0), 3.0f);
  EXPECT_GE(bot.stuntsStarted, 3);
}

// A flat spin ends with its torque, still in the air: time for one more from the buttons.
TEST_F(PlayerBotTest, AfterAFlatSpinOffARampItPressesAStuntButtonBeforeLanding) {
  game::PlayerBot& bot = DriveAlone();
  for (auto* ramp : level()->gameObject().GetComponentsInChildren<game::PerformStuntInstance>())
    ramp->stuntType = StuntType::FlatSpin;
  EXPECT_LT(RunFor(60.0), 3.0f);
  EXPECT_GE(bot.stuntButtonsPressed, 1);
  EXPECT_GT(bot.stuntsStarted, bot.stuntButtonsPressed);
}

// An enemy parked close behind: circling forward never brings the guns round in time, backing
// round to it does.
TEST_F(PlayerBotTest, AnEnemyCloseBehindIsBroughtInFrontOfTheGuns) {
  DriveAlone();
  engine::GameObject* car = player();
  const auto& enemies = registry()->prefabsContainer->enemyPrefabs;
  ASSERT_FALSE(enemies.empty());
  engine::GameObject& enemy = engine::Instantiate(*enemies.front());
  enemy.transform().SetPosition(car->transform().position() - car->transform().forward() * 9.0f +
                                glm::vec3(0.0f, 0.5f, 0.0f));
  enemy.GetComponent<ai::EnemyDriver>()->SetEnabled(false);
  registry()->enemiesCarContainer.emplace_back(&enemy);
  bool faced = false;
  for (int frame = 0; frame < 3 * 60 && !faced; ++frame) {
    Frames(1);
    const glm::vec3 local = car->transform().InverseTransformDirection(
        enemy.transform().position() - car->transform().position());
    faced = std::abs(glm::degrees(std::atan2(local.x, local.z))) < 12.0f;
  }
  EXPECT_TRUE(faced) << "the enemy behind never came in front of the guns in 3 s";
}

// The same enemy behind, but a wall right behind the car: backing round only pushes into the
// wall, so the car gets out forward.
TEST_F(PlayerBotTest, ACarBackedAgainstAWallDrivesOutForward) {
  DriveAlone();
  engine::GameObject* car = player();
  const glm::vec3 start = car->transform().position();
  const glm::vec3 back = -car->transform().forward();
  engine::GameObject& wall = engine::GameObject::Create("wall");
  wall.transform().SetPosition(start + back * 3.2f + glm::vec3(0.0f, 1.0f, 0.0f));
  wall.transform().SetRotation(car->transform().rotation());
  wall.AddComponent<engine::BoxCollider>().SetSize({8.0f, 2.0f, 1.0f});
  const auto& enemies = registry()->prefabsContainer->enemyPrefabs;
  ASSERT_FALSE(enemies.empty());
  engine::GameObject& enemy = engine::Instantiate(*enemies.front());
  enemy.transform().SetPosition(start + back * 9.0f + glm::vec3(0.0f, 0.5f, 0.0f));
  enemy.GetComponent<ai::EnemyDriver>()->SetEnabled(false);
  registry()->enemiesCarContainer.emplace_back(&enemy);
  Frames(4 * 60);
  EXPECT_GT(glm::distance(car->transform().position(), start), 3.0f)
      << "the car stayed backed against the wall";
}

}  // namespace
