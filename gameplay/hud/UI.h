/*
 * Gathers the gameplay scene's widgets in one plain struct, which other code reaches through the
 * ui member of GameObjectsContainer. It holds references and no behaviour: showing, hiding and
 * writing text are done by its users, several of which can act on the same object. A reference may
 * be unset, so check it before following it, as ApplyLowHealthWarning does.
 */
#pragma once

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

// Declared only, since the struct just holds a reference; code that uses the loader needs its full
// definition.
class SceneLoader;

// References to the gameplay scene's panels and widgets, set by the scene builder.
struct UI {
  using Object = engine::Ref<engine::GameObject>;
  using Label = engine::Ref<engine::Text>;

  // Panels.
  Object gamePlayHud, pausePanel, gameOverPanel, gameWinPanel, recoverHealthPannel, inventoryPannel,
      rewardPannel, gameOverPanelSurvivalMode, playerControlsPanel, indicationCanvas,
      rewardedItemPannel;
  // Health and consumables.
  engine::Ref<engine::Slider> healthSlider;
  // ApplyLowHealthWarning sets the "low" flag on this object's Animator, and skips it when there
  // is none.
  Object healthRecoveryButton;
  Label healthCountText;
  engine::Ref<engine::Image> nosImage;
  Label nosCountText;
  Object bulletShootingButton, missileShootingButton;
  Label bulletsCountText, missilesCountText;
  // Its own active flag tells ApplyLowHealthWarning whether the warning is already up, so toggling
  // it elsewhere changes what that function does next.
  Object HealthInfoObject;
  // Text and colour are overwritten each time the warning appears.
  Label HealthInfoObjectText;
  // Stunts.
  Object frontFlipButton, backFlipButton, rightBarrelRollButton, leftBarrelRollButton,
      rightFlatSpinButton, leftFlatSpinButton, barrelRollParent, FlatSpinParent, BackFlipParent,
      FrontFlipParent, coinsPickedUpObject;
  Label coinsPickedUpObjectText;
  // Power-ups of the player's car.
  Object RocketButton, ShieldButton;
  // Kills.
  Label totalKillText, targetKillText;
  Object killPopUp;
  Label killPopUpText;
  Object damageValueParticles, DamageInfoObject;
  Label DamageInfoObjectText;
  // Level result.
  Label rewardKillTextLW, totalRewardGainTextLW, totalKillTextLW, get3XCoinsBaseTextLW,
      get3XCoinsFinalTextLW, rewardSumTextLW, gameOverStatsText;
  Object levelWinEffectsContainer, survivedTextGameObject, congratulationsTextGameObject,
      mainMenuButton_LC, retryButton_LC, nextButton_LC, watchVideo3xButton,
      levelFailEffectsContainer, filedToSurvivedTextGameObject, tryAgainTextGameObject;
  // Boss and enemy arrival bars.
  Object bossComingBar, enemiesComingBar;
  // Scene change.
  engine::Ref<SceneLoader> sceneLoader;
};

}  // namespace game
