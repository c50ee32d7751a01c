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

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void Answer(int consentValue);
};

}  // namespace game
