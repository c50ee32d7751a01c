/*
 * Runs a scene load as a coroutine beside a clock that Update advances. RunLoad holds the new
 * scene back, draws the clock as bar and percentage, and lets the scene in once the load is ready,
 * the wait is over and autoLoadNextSceneOnComplete is set. TapToContinue just sets that flag,
 * which the loop picks up on its next pass.
 */
#include "ui/SceneLoader.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Translation.h"
#include "persistence/ListenerSettings.h"

namespace game {

// started_ is false until Start has run, so an earlier enable just zeroes the clock and leaves the
// load to Start, instead of beginning it twice.
void SceneLoader::OnEnable() {
  sceneLoaderEnabledTime = 0.0f;
  // Hiding the panel stopped its load; shown again, it starts over rather than hang.
  if (started_ && executeInStart && !startLoad_.IsRunning())
    startLoad_ = StartCoroutine(LoadSceneCoroutine());
}

void SceneLoader::Start() {
  started_ = true;
  if (executeInStart) startLoad_ = StartCoroutine(LoadSceneCoroutine());
}

void SceneLoader::Update() { sceneLoaderEnabledTime += engine::Time::deltaTime(); }

// The handle is not kept, so OnEnable does not restart a load begun this way after the panel was
// hidden.
void SceneLoader::LoadScene() { StartCoroutine(LoadSceneCoroutine()); }

void SceneLoader::LoadScene(const std::string& sceneName) {
  sceneName_s = sceneName;
  LoadScene();
}

void SceneLoader::LoadScene(const std::string& sceneName, engine::LoadSceneMode loadSceneMode) {
  sceneName_s = sceneName;
  StartCoroutine(LoadSceneCoroutine(loadSceneMode));
}

engine::Routine SceneLoader::LoadSceneCoroutine() {
  return RunLoad(engine::LoadSceneMode::Single, false, engine::TrMark("LOADING...     {1}%"));
}

engine::Routine SceneLoader::LoadSceneCoroutine(engine::LoadSceneMode loadSceneMode) {
  return RunLoad(loadSceneMode, true, engine::TrMark("LOADING Assets...     {1}%"));
}

// What changed the pace or the sound meanwhile (a cut-scene shot, a mute) must not carry
// into the next scene.
void SceneLoader::RestoreForANewScene() {
  engine::Time::SetTimeScale(1.0f);
  ListenerSettings::SetPauseMute(false);
}

// Can exceed 1 by itself; RunLoad cuts the clock to the wait before asking. 2.5 of 5 seconds gives
// 0.5, shown as 50%.
float SceneLoader::Fraction() const {
  // A zero wait means "no minimum": show the bar full instead of dividing by zero.
  return waitTimeToLoad > 0.0f ? sceneLoaderEnabledTime / waitTimeToLoad : 1.0f;
}

// The pattern is taken by value because the coroutine goes on after its caller has returned.
engine::Routine SceneLoader::RunLoad(engine::LoadSceneMode mode, bool hidePanelWhenDone,
                                     std::string textPattern) {
  co_await engine::Wait::Frame();
  // The name is read after the frame's wait, so a name set again in the same frame is the one
  // loaded.
  auto operation = engine::SceneManager::LoadSceneAsync(sceneName_s, mode);
  operation->allowSceneActivation = false;
  for (;;) {
    if (operation->isDone()) {
      if (hidePanelWhenDone) gameObject().SetActive(false);
      co_return;
    }
    if (waitTimeToLoad < sceneLoaderEnabledTime) {
      sceneLoaderEnabledTime = waitTimeToLoad;
    } else if (auto* text = loadingValue_T.get()) {
      text->text = engine::Fill(engine::Tr(textPattern),
                                {engine::FormatNumber(static_cast<int>(Fraction() * 100.0f))});
    }
    if (auto* bar = loadingBar_I.get()) bar->fillAmount = Fraction();
    // The load counts as ready from 0.9, as its activation is still held back. The clock may equal
    // the wait after the cut above, hence "not greater". The last test makes this happen once.
    if (operation->progress() >= 0.9f && autoLoadNextSceneOnComplete &&
        !(waitTimeToLoad > sceneLoaderEnabledTime) && !operation->allowSceneActivation) {
      operation->allowSceneActivation = true;
      if (mode == engine::LoadSceneMode::Single) RestoreForANewScene();
    }
    co_await engine::Wait::Frame();
  }
}

}  // namespace game
