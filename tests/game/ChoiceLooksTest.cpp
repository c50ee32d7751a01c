#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/PersistentKeys.h"
#include "support/MenuFixture.h"
#include "ui/ChoiceLook.h"

namespace {

namespace keys = game::keys;

// What a player reads off a control: a switch says whether it is on, a bundle the coins do not
// cover looks greyed.
class ChoiceLooksTest : public MenuTest {
 protected:
  static engine::Color FaceOf(const std::string& button) {
    return Find(button)->GetComponent<engine::Image>()->color;
  }
};

TEST_F(ChoiceLooksTest, SettingsSwitchesSayOnOrOff) {
  keys::soundFlag.Set(1);
  keys::musicFlag.Set(0);
  OpenMenu();
  menu().OpenSettings();
  Frames(1);
  EXPECT_EQ(TextOf("soundToggleState"), "ON");
  EXPECT_EQ(TextOf("musicToggleState"), "OFF");
  ASSERT_TRUE(Press("soundButton"));
  EXPECT_EQ(TextOf("soundToggleState"), "OFF");
  ASSERT_TRUE(Press("musicButton"));
  EXPECT_EQ(TextOf("musicToggleState"), "ON");
}

TEST_F(ChoiceLooksTest, BundlesTheCoinsDoNotCoverLookGreyed) {
  keys::coins.Set(450);
  OpenMenu();
  menu().OpenInventory();
  Frames(1);
  // 450 coins pay for bullets (300), missiles (400) and nitrous (400), not health kits (600).
  EXPECT_EQ(FaceOf("buyHealthButton"), game::kUnaffordable);
  EXPECT_NE(FaceOf("buyBulletsButton"), game::kUnaffordable);
  EXPECT_NE(FaceOf("buyMissilesButton"), game::kUnaffordable);
  ASSERT_TRUE(Press("buyMissilesButton"));
  EXPECT_EQ(keys::coins.Get(), 50);
  EXPECT_EQ(FaceOf("buyBulletsButton"), game::kUnaffordable);
  // A tap on one still says where coins come from.
  ASSERT_TRUE(Press("buyBulletsButton"));
  EXPECT_TRUE(Shown("errorPannel"));
  EXPECT_NE(Find("errorPannel")->GetComponentInChildren<engine::Text>()->text.find("FREE COINS"),
            std::string::npos);
}

}  // namespace
