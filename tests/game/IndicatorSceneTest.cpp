#include <gtest/gtest.h>

#include "combat/AIGroup.h"
#include "combat/FlickerEffect.h"
#include "combat/IndicatorPanel.h"
#include "combat/VehicleDamage.h"
#include "engine/Engine.h"
#include "engine/ui/MeshRenderer.h"
#include "packages/indicator/OffScreenIndicator.h"
#include "support/GameplayFixture.h"

namespace {

using IndicatorSceneTest = GameplayTest;

TEST_F(IndicatorSceneTest, EveryEnemyCarGetsAPanelWithItsHealthOnTheIndicationCanvas) {
  ASSERT_TRUE(LoadGamePlay({.mode = 0, .environment = 3, .level = 19, .vehicle = 25}));
  ASSERT_TRUE(ui().indicationCanvas);
  EXPECT_EQ(ui().indicationCanvas->name, "Indicator_Canvas");
  for (auto* group : engine::FindObjectsOfType<game::AIGroup>(true))
    group->gameObject().SetActive(true);
  // Groups spawn out of the player's sight: turn the car about until some have.
  for (int turn = 0; turn < 12 && registry()->enemiesCarContainer.empty(); ++turn) {
    player()->transform().SetEulerAngles({0.0f, 90.0f * static_cast<float>(turn), 0.0f});
    Seconds(2.0);
  }
  ASSERT_FALSE(registry()->enemiesCarContainer.empty());
  Frames(2);
  auto* viewer = engine::FindObjectOfType<indicator::OffScreenIndicator>();
  ASSERT_NE(viewer, nullptr);
  for (const auto& enemy : registry()->enemiesCarContainer) {
    if (!enemy) continue;
    auto* panel = dynamic_cast<game::IndicatorPanel*>(viewer->PanelOf(*enemy));
    ASSERT_NE(panel, nullptr) << enemy->name;
    EXPECT_EQ(panel->gameObject().parent(), ui().indicationCanvas.get());
    ASSERT_TRUE(panel->damage);
    EXPECT_EQ(&panel->damage->gameObject(), enemy.get());
    EXPECT_TRUE(panel->OnScreen->activeSelf() != panel->OffScreen->activeSelf());
    auto* flicker = enemy->GetComponent<game::FlickerEffect>();
    ASSERT_NE(flicker, nullptr);
    ASSERT_EQ(flicker->meshRen.size(), 1u);
    EXPECT_EQ(&flicker->meshRen[0]->gameObject(), enemy->FindChild("Body")) << "its own body";
    panel->damage->HP = panel->damage->maxXp * 0.25f;
    Frames(1);
    EXPECT_NEAR(panel->healthSlider->value(), 0.25f, 1e-4f);
  }
  EXPECT_FALSE(engine::Log::CapturedContains("unknown component"));
}

TEST_F(IndicatorSceneTest, KillPopUpHidesAtItsAnimationEvent) {
  ASSERT_TRUE(LoadGamePlay());
  controller()->EnemyKilled();
  ASSERT_TRUE(ui().killPopUp->activeSelf());
  Seconds(1.4);
  EXPECT_TRUE(ui().killPopUp->activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(ui().killPopUp->activeSelf());
}

TEST_F(IndicatorSceneTest, PlayerCarCarriesAVisibleGunOnEachLauncher) {
  ASSERT_TRUE(LoadGamePlay());
  for (const char* launcher : {"bulletShooterObject", "missileShooterObject"}) {
    engine::GameObject* model =
        player()->FindChild(std::string("Weapons/") + launcher + "/gunModel");
    ASSERT_NE(model, nullptr) << launcher;
    EXPECT_NE(model->GetComponent<engine::MeshRenderer>(), nullptr);
  }
}

}  // namespace
