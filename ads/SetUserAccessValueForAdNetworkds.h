#pragma once

#include "foundation/Singleton.h"

namespace game {

class SceneLoader;

// The first screen at launch: asks once whether ads may use the player's data, stores the
// answer and loads the next scene. The game stands still until the player answers.
class SetUserAccessValueForAdNetworkds : public Singleton<SetUserAccessValueForAdNetworkds> {
 public:
  engine::GameObject* consentPanelToEnable = nullptr;
  SceneLoader* sceneLoader = nullptr;

  void SetConsentToYes();
  void SetConsentToNo();
  // Hides the panel and starts the loader, from the main-thread queue (so a platform callback
  // may call it too).
  void PostUserAction();
  // The player said yes: ads may be personalised and analytics may leave the device.
  static bool DataSharingAllowed();

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void Answer(int consentValue);
  // Hands the stored answer to the ad networks (which wait for it before any request) and to
  // analytics.
  static void ShareAnswer();
};

}  // namespace game
