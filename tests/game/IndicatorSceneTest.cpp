/*
 * Loads the real level and checks the enemy markers, the kill pop-up and the player's guns in it,
 * where the neighbouring indicator tests build their scene by hand. Most tests load the level, add
 * or wake targets, let a few frames pass so the viewer can make its panels, and then ask the
 * viewer for the panel of a given target. Positions are compared as rectangles in window pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/trigonometric.hpp>
#include <vector>

#include "combat/ai/AIGroup.h"
#include "combat/ai/IndicatorPanel.h"
#include "combat/effects/FlickerEffect.h"
#include "combat/vehicle/VehicleDamage.h"
#include "engine/Engine.h"
#include "engine/platform/Application.h"
#include "engine/ui/MeshRenderer.h"
#include "engine/ui/Selectable.h"
#include "packages/indicator/OffScreenIndicator.h"
#include "packages/indicator/Target.h"
#include "support/GameplayFixture.h"
#include "support/WindowRects.h"

namespace {

using IndicatorSceneTest = GameplayTest;

TEST_F(IndicatorSceneTest, EveryEnemyCarGetsAPanelWithItsHealthOnTheIndicationCanvas) {
  ASSERT_TRUE(LoadGamePlay({.mode = 0, .environment = 3, .level = 19, .vehicle = 25}));
  ASSERT_TRUE(ui().indicationCanvas);
  EXPECT_EQ(ui().indicationCanvas->name, "Indicator_Canvas");
  auto* viewer = engine::FindObjectOfType<indicator::OffScreenIndicator>();
  ASSERT_NE(viewer, nullptr);
  // Forms swap at once, so a car crossing into view shows one form at any moment.
  viewer->enableTransition = viewer->disableTransition = indicator::Transition::None;
  for (auto* group : engine::FindObjectsOfType<game::AIGroup>(true))
    group->gameObject().SetActive(true);
  // Groups spawn out of the player's sight: turn the car about until some have.
  for (int turn = 0; turn < 12 && registry()->enemiesCarContainer.empty(); ++turn) {
    // Up to twelve quarter turns of two seconds; the loop ends as soon as one enemy is listed.
    player()->transform().SetEulerAngles({0.0f, 90.0f * static_cast<float>(turn), 0.0f});
    Seconds(2.0);
  }
  ASSERT_FALSE(registry()->enemiesCarContainer.empty());
  Frames(2);
  for (const auto& enemy : registry()->enemiesCarContainer) {
    // The list can hold references whose car is gone.
    if (!enemy) continue;
    auto* panel = dynamic_cast<game::IndicatorPanel*>(viewer->PanelOf(*enemy));
    ASSERT_NE(panel, nullptr) << enemy->name;
    EXPECT_EQ(panel->gameObject().parent(), ui().indicationCanvas.get());
    ASSERT_TRUE(panel->damage);
    EXPECT_EQ(&panel->damage->gameObject(), enemy.get());
    // Exactly one of the two forms is shown. With the transitions switched off above, this holds
    // even for a car that has just crossed the edge of the view.
    EXPECT_TRUE(panel->OnScreen->activeSelf() != panel->OffScreen->activeSelf());
    auto* flicker = enemy->GetComponent<game::FlickerEffect>();
    ASSERT_NE(flicker, nullptr);
    ASSERT_EQ(flicker->meshRen.size(), 1u);
    // The blinking must act on this car's own body, not on a mesh belonging to another car.
    EXPECT_EQ(&flicker->meshRen[0]->gameObject(), enemy->FindChild("Body")) << "its own body";
    // A quarter of the car's own maximum, so the bar must read 0.25 whatever that maximum is.
    panel->damage->HP = panel->damage->maxXp * 0.25f;
    Frames(1);
    EXPECT_NEAR(panel->healthSlider->value(), 0.25f, 1e-4f);
  }
  EXPECT_FALSE(engine::Log::CapturedContains("unknown component"));
}

TEST_F(IndicatorSceneTest, MarkersAllAroundThePlayerStayOffTheHudControls) {
  // Fixes the window at the size used for the rectangles below; at another size the overlap check
  // would compare the wrong pixels.
  engine::Application::SetResolution(1280, 720, false);
  // With ammunition, so the fire buttons are up too.
  game::keys::bulletCount.Set(500);
  game::keys::missileCount.Set(20);
  ASSERT_TRUE(LoadGamePlay());
  const glm::vec2 window{1280.0f, 720.0f};
  std::vector<engine::GameObject*> targets;
  const glm::vec3 centre = player()->transform().position();
  // Twenty-four bearings 15 degrees apart close the circle, and three heights make 72 targets.
  // Bearing 0 lies along +z and bearing 6, at 90 degrees, along +x, both 30 away from the player.
  for (int bearing = 0; bearing < 24; ++bearing)
    for (const float height : {-2.0f, 2.0f, 12.0f}) {
      const float angle = glm::radians(15.0f * static_cast<float>(bearing));
      auto& target = engine::GameObject::Create("target");
      target.transform().localPosition =
          centre + glm::vec3(std::sin(angle) * 30.0f, height, std::cos(angle) * 30.0f);
      // A zero offset puts the marked point at the target's own position.
      target.AddComponent<indicator::Target>().offset = glm::vec3(0.0f);
      targets.push_back(&target);
    }
  Frames(3);
  std::vector<engine::Rect> controls;
  engine::GameObject* hud = engine::FindGameObject("gamePlayHud");
  ASSERT_NE(hud, nullptr);
  hud->ForEachInTree(
      [&](engine::GameObject& object) {
        if (object.GetComponent<engine::Selectable>()) controls.push_back(InWindow(object, window));
      },
      false);
  // With few or no controls collected, the overlap loop below would pass without testing much.
  ASSERT_GT(controls.size(), 15u) << "the controls shown now";
  auto* viewer = engine::FindObjectOfType<indicator::OffScreenIndicator>();
  ASSERT_NE(viewer, nullptr);
  for (engine::GameObject* target : targets) {
    indicator::Panel* panel = viewer->PanelOf(*target);
    ASSERT_NE(panel, nullptr);
    const engine::Rect marker = InWindow(panel->gameObject(), window);
    for (const engine::Rect& control : controls)
      EXPECT_FALSE(Overlap(marker, control))
          << "a marker at " << marker.x << "," << marker.y << " covers the control at " << control.x
          << "," << control.y;
  }
}

TEST_F(IndicatorSceneTest, MarkersLeaveWithTheHudWhileTheShopIsOpen) {
  ASSERT_TRUE(LoadGamePlay());
  auto& target = engine::GameObject::Create("target");
  target.transform().localPosition = player()->transform().position() + glm::vec3(0, 0, -30);
  target.AddComponent<indicator::Target>();
  Frames(2);
  auto* viewer = engine::FindObjectOfType<indicator::OffScreenIndicator>();
  ASSERT_NE(viewer, nullptr);
  indicator::Panel* panel = viewer->PanelOf(target);
  ASSERT_NE(panel, nullptr);
  // Either form counts as shown, so the check doesn't depend on whether the target is in view.
  const auto shown = [panel] {
    return panel->OnScreen->activeSelf() || panel->OffScreen->activeSelf();
  };
  ASSERT_TRUE(shown());
  controller()->OpenInventoryPannel();
  Seconds(0.5);
  EXPECT_FALSE(shown()) << "no marker over the shop";
  controller()->CloseInventoryPannel();
  Frames(2);
  EXPECT_TRUE(shown());
}

TEST_F(IndicatorSceneTest, KillPopUpHidesAtItsAnimationEvent) {
  ASSERT_TRUE(LoadGamePlay());
  controller()->EnemyKilled();
  ASSERT_TRUE(ui().killPopUp->activeSelf());
  // The waits bracket the event: still up at 1.4 s, gone by 1.6 s after the kill.
  Seconds(1.4);
  EXPECT_TRUE(ui().killPopUp->activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(ui().killPopUp->activeSelf());
}

TEST_F(IndicatorSceneTest, PlayerCarCarriesAVisibleGunOnEachLauncher) {
  ASSERT_TRUE(LoadGamePlay());
  for (const char* launcher : {"bulletShooterObject", "missileShooterObject"}) {
    // The lookup follows a path through the children, so it fails if the gun hangs anywhere else
    // than under its own launcher.
    engine::GameObject* model =
        player()->FindChild(std::string("Weapons/") + launcher + "/gunModel");
    ASSERT_NE(model, nullptr) << launcher;
    EXPECT_NE(model->GetComponent<engine::MeshRenderer>(), nullptr);
  }
}

}  // namespace
