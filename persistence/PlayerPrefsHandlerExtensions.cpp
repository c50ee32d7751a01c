/*
 * Keeps device facts and graphics choices in the store so that later runs see the first answer.
 * Two guards do this: a key's own presence for single values, and a separate flag for the width
 * and height pair. The plain setters bypass the presence guard and overwrite at once.
 */
#include "persistence/PlayerPrefsHandlerExtensions.h"

#include "engine/platform/Application.h"
#include "engine/store/Prefs.h"
#include "persistence/PersistentKeys.h"

namespace game {
namespace {

void InitializeIfMissing(const IntKey& key, int value) {
  // Presence decides, not the value: a stored 0 counts as chosen and is kept.
  if (!key.Has()) key.Set(value);
}

void CaptureNativeResolution() {
  if (keys::isResSetted.Get()) return;
  keys::width.Set(engine::Application::ScreenWidth());
  keys::height.Set(engine::Application::ScreenHeight());
  // Set last, so a run that stops before this line measures both sizes again next time.
  keys::isResSetted.Set(true);
}

}  // namespace

int PlayerPrefsHandlerExtensions::MobileRam() {
  const int reported = engine::Application::GraphicsMemorySize();
  InitializeIfMissing(keys::mobileRam, reported);
  // Reads with the fresh measurement as fallback instead of the key's 0, so the caller still gets
  // the reported size if the key is absent after the write.
  return engine::Prefs::GetInt(keys::mobileRam.name, reported);
}

int PlayerPrefsHandlerExtensions::CurrentPostProcessingSettings() {
  return keys::postProcessingSettings.Get();
}
void PlayerPrefsHandlerExtensions::SetCurrentPostProcessingSettings(int value) {
  keys::postProcessingSettings.Set(value);
}
int PlayerPrefsHandlerExtensions::CurrentQualitySettings() {
  return keys::currentQualitySettings.Get();
}
void PlayerPrefsHandlerExtensions::SetCurrentQualitySettings(int value) {
  keys::currentQualitySettings.Set(value);
}
int PlayerPrefsHandlerExtensions::CurrentScriptQualitySettings() {
  return keys::currentScriptQualitySettings.Get();
}
void PlayerPrefsHandlerExtensions::SetCurrentScriptQualitySettings(int value) {
  keys::currentScriptQualitySettings.Set(value);
}

void PlayerPrefsHandlerExtensions::InitializePostProcessingSettings(int value) {
  InitializeIfMissing(keys::postProcessingSettings, value);
}
void PlayerPrefsHandlerExtensions::InitializeCurrentQualitySettings(int value) {
  InitializeIfMissing(keys::currentQualitySettings, value);
}
void PlayerPrefsHandlerExtensions::InitializeCurrentScriptQualitySettings(int value) {
  InitializeIfMissing(keys::currentScriptQualitySettings, value);
}

int PlayerPrefsHandlerExtensions::ScreenWidth() {
  // Either getter captures both sizes, so width and height come from the same moment.
  CaptureNativeResolution();
  return keys::width.Get();
}
int PlayerPrefsHandlerExtensions::ScreenHeight() {
  CaptureNativeResolution();
  return keys::height.Get();
}

bool PlayerPrefsHandlerExtensions::GetBool(std::string_view key) {
  return engine::Prefs::GetInt(key, 0) != 0;
}
void PlayerPrefsHandlerExtensions::SetBool(std::string_view key, bool value) {
  engine::Prefs::SetInt(key, value ? 1 : 0);
}

}  // namespace game
