#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ShowAdsController.h"
#include "apps/GameScenes.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/ui/Selectable.h"
#include "packages/adnetwork/AdScreen.h"
#include "persistence/Constants.h"
#include "support/EngineFixture.h"
#include "support/GameplayFixture.h"
#include "support/TestNames.h"
#include "support/WindowRects.h"

using engine::GameObject;
using engine::Rect;

namespace {

std::string PathOf(const GameObject& object) {
  std::string path = object.name;
  for (const GameObject* at = object.parent(); at; at = at->parent()) path = at->name + "/" + path;
  return path;
}

// The first banner and window size where the object lies under a banner, or empty.
std::string CoveredAt(const GameObject& object, const std::vector<const GameObject*>& banners) {
  for (const glm::vec2 window :
       {glm::vec2(1920, 1080), glm::vec2(1280, 720), glm::vec2(2400, 1080), glm::vec2(2048, 1536)})
    for (const GameObject* banner : banners)
      if (Overlap(InWindow(object, window), InWindow(*banner, window)))
        return banner->name + " at " + std::to_string(static_cast<int>(window.x)) + "x" +
               std::to_string(static_cast<int>(window.y));
  return {};
}

struct Screen {
  std::string scene;
  int mode;  // the stored mode picks the coin run's variant
};

void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.scene; }

// Every screen a scene can show, built as the game builds it, checked against where the
// banners and the black strip behind them draw: no button, toggle or slider may lie under
// them, since a real banner takes the taps there.
class BannerClearanceTest : public GameplayTest, public ::testing::WithParamInterface<Screen> {
 protected:
  // The banners of both networks in both slots, and the strip, as they draw once shown.
  static std::vector<const GameObject*> BannerArea() {
    std::vector<const GameObject*> area;
    adnetwork::AdScreen& screen = adnetwork::AdScreen::Ensure();
    screen.gameObject().ForEachInTree(
        [&](GameObject& object) {
          if (object.name.starts_with("banner_")) area.push_back(&object);
        },
        true);
    game::ShowAdsController* ads = game::ShowAdsController::Instance();
    if (!ads) return area;
    ads->ShowBlackBarBannerCanvas();
    if (const GameObject* strip = ads->canvasBlackBarInstantiateObject.get())
      if (const GameObject* bar = strip->FindChild("blackBar")) area.push_back(bar);
    return area;
  }
};

TEST_P(BannerClearanceTest, NoControlLiesUnderTheBannerArea) {
  engine::SceneManager::LoadScene("ConsentScene");
  Frames(3);
  if (GetParam().scene != "ConsentScene") {
    Select({.mode = GetParam().mode});
    engine::SceneManager::LoadScene(GetParam().scene);
    Seconds(3.0);
  }
  const std::vector<const GameObject*> banners = BannerArea();
  ASSERT_GE(banners.size(), 5u) << "four banner slots and the strip";
  const GameObject& adScreen = adnetwork::AdScreen::Ensure().gameObject();
  std::vector<const engine::Selectable*> controls;
  engine::Engine::Current().ForEachObject(
      [&](GameObject& object) {
        if (auto* widget = object.GetComponent<engine::Selectable>()) controls.push_back(widget);
      },
      true);
  ASSERT_FALSE(controls.empty());
  std::vector<std::string> covered;
  for (const engine::Selectable* control : controls) {
    const GameObject& object = control->gameObject();
    // The full-screen ad's own close button draws over the banners.
    if (Under(object, adScreen)) continue;
    if (const std::string where = CoveredAt(object, banners); !where.empty())
      covered.push_back(PathOf(object) + " under " + where);
  }
  EXPECT_TRUE(covered.empty()) << ::testing::PrintToString(covered);
}

INSTANTIATE_TEST_SUITE_P(Screens, BannerClearanceTest,
                         ::testing::Values(Screen{"ConsentScene", 0},
                                           Screen{game::Constants::mainMenuName, 0},
                                           Screen{game::Constants::gamePlayName, 0},
                                           Screen{game::Constants::coinRunName, 3}),
                         [](const auto& param) { return TestName(param.param.scene); });

}  // namespace
