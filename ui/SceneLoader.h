#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The loading screen. It loads a scene in the background while its bar and percentage run
// for at least waitTimeToLoad seconds of game time (a game frozen at time scale 0 holds it),
// and lets the new scene take over only when both are done and automatic continuation is
// on. The new scene starts at normal speed and with the stored sound settings, whatever the
// screen it replaces had slowed or muted.
class SceneLoader : public engine::Component {
 public:
  std::string sceneName_s;
  engine::Ref<engine::Image> loadingBar_I;
  engine::Ref<engine::Text> loadingValue_T;
  bool executeInStart = false;
  bool autoLoadNextSceneOnComplete = true;
  float waitTimeToLoad = 5.0f;
  float sceneLoaderEnabledTime = 0.0f;

  void LoadScene();
  void LoadScene(const std::string& sceneName);
  void LoadScene(const std::string& sceneName, engine::LoadSceneMode loadSceneMode);
  engine::Routine LoadSceneCoroutine();
  engine::Routine LoadSceneCoroutine(engine::LoadSceneMode loadSceneMode);
  void TapToContinue() { autoLoadNextSceneOnComplete = true; }

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  engine::Routine RunLoad(engine::LoadSceneMode mode, bool hidePanelWhenDone,
                          std::string textPattern);
  float Fraction() const;
  static void RestoreForANewScene();

  bool started_ = false;
  engine::RoutineHandle startLoad_;  // the load executeInStart began
};

}  // namespace game
