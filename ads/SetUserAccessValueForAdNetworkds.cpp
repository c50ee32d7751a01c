/*
 * Holds the game at launch until the consent question is settled, then moves on to the next scene.
 * Awake either reuses a stored answer or freezes time and shows the panel; the two buttons then
 * meet in Answer, which stores, shares and continues. Each route ends in PostUserAction, so the
 * scene is loaded from one place.
 */
#include "ads/SetUserAccessValueForAdNetworkds.h"

#include "engine/Time.h"
#include "engine/platform/Application.h"
#include "foundation/GameDebugExtensions.h"
#include "packages/adnetwork/SimulatedAdNetwork.h"
#include "packages/analytics/GameAnalytics.h"
#include "persistence/PersistentKeys.h"
#include "ui/SceneLoader.h"

namespace game {
void SetUserAccessValueForAdNetworkds::Awake() {
  Singleton::Awake();
  engine::Application::SetSleepTimeout(engine::Application::kNeverSleep);
  // A stored answer is shared again at each launch, because the networks hold their requests until
  // they are told.
  if (keys::isConsentSetted.Get()) {
    engine::Time::SetTimeScale(1.0f);
    ShareAnswer();
    PostUserAction();
    return;
  }
  if (!consentPanelToEnable) {
    // Nothing to ask with: freezing would strand the player. The question waits for a launch
    // that has its panel, so no answer is stored.
    GameDebugExtensions::LogError("Consent panel missing: going on without asking", true);
    engine::Time::SetTimeScale(1.0f);
    PostUserAction();
    return;
  }
  engine::Time::SetTimeScale(0.0f);
  consentPanelToEnable->SetActive(true);
}

// Lifts the freeze even if the object goes away while the question is still open; otherwise the
// next scene would stand still.
void SetUserAccessValueForAdNetworkds::OnDisable() { engine::Time::SetTimeScale(1.0f); }

void SetUserAccessValueForAdNetworkds::SetConsentToYes() { Answer(1); }
void SetUserAccessValueForAdNetworkds::SetConsentToNo() { Answer(0); }

void SetUserAccessValueForAdNetworkds::Answer(int consentValue) {
  engine::Time::SetTimeScale(1.0f);
  // Both keys must be written before ShareAnswer, which reads them back through
  // DataSharingAllowed.
  keys::isConsentSetted.Set(true);
  keys::consentValue.Set(consentValue);
  ShareAnswer();
  PostUserAction();
}

bool SetUserAccessValueForAdNetworkds::DataSharingAllowed() {
  return keys::isConsentSetted.Get() && keys::consentValue.Get() == 1;
}

void SetUserAccessValueForAdNetworkds::ShareAnswer() {
  const bool yes = DataSharingAllowed();
  adnetwork::SimulatedAdNetwork::First().SetUserConsent(yes);
  adnetwork::SimulatedAdNetwork::Mediation().SetUserConsent(yes);
  analytics::GameAnalytics::SetEnabledEventSubmission(yes);
  GameDebugExtensions::Log(yes ? "Consent given: personalised ads, analytics uploaded"
                               : "Consent refused: non-personalised ads, analytics kept on "
                                 "this device",
                           true);
}

void SetUserAccessValueForAdNetworkds::PostUserAction() {
  engine::Engine::Current().mainThread().Post(
      [self = engine::Ref<SetUserAccessValueForAdNetworkds>(this)] {
        // The work runs later from the queue, when this object may already be gone; the reference
        // then tests as null.
        if (!self) return;
        if (self->consentPanelToEnable) self->consentPanelToEnable->SetActive(false);
        if (!self->sceneLoader) return;
        self->sceneLoader->gameObject().SetActive(true);
        self->sceneLoader->LoadScene();
      });
}

}  // namespace game
