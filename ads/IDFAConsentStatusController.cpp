/*
 * Starts analytics once the question of tracking permission is out of the way. Start either goes
 * straight to InitializeAnalytics or asks the platform and waits for its callback, which picks one
 * handler per status. Each handler here ends in InitializeAnalytics, so the status alters when
 * analytics starts, not whether events are sent; that depends on the stored consent answer.
 */
#include "ads/IDFAConsentStatusController.h"

#include "ads/SetUserAccessValueForAdNetworkds.h"
#include "engine/Settings.h"
#include "packages/analytics/GameAnalytics.h"

namespace game {

using analytics::GameAnalytics;
using analytics::TrackingStatus;

void IDFAConsentStatusController::Start() {
  if (!GameAnalytics::TrackingAuthorizationRequired()) {
    InitializeAnalytics();
    return;
  }
  GameAnalytics::RequestTrackingAuthorization([this](TrackingStatus status) {
    switch (status) {
      case TrackingStatus::NotDetermined:
        return GameAnalyticsATTListenerNotDetermined();
      case TrackingStatus::Restricted:
        return GameAnalyticsATTListenerRestricted();
      case TrackingStatus::Denied:
        return GameAnalyticsATTListenerDenied();
      case TrackingStatus::Authorized:
        return GameAnalyticsATTListenerAuthorized();
    }
  });
}

// Events leave the device only with the player's yes; they are kept here either way.
void IDFAConsentStatusController::InitializeAnalytics() {
  // Set before Initialize so that the SDK starts with the player's choice already in force; with
  // no answer stored, submission is off.
  GameAnalytics::SetEnabledEventSubmission(SetUserAccessValueForAdNetworkds::DataSharingAllowed());
  GameAnalytics::Initialize(engine::Settings::Get("analyticsGameKey"),
                            engine::Settings::Get("analyticsSecretKey"));
}

void IDFAConsentStatusController::GameAnalyticsATTListenerNotDetermined() { InitializeAnalytics(); }
void IDFAConsentStatusController::GameAnalyticsATTListenerRestricted() { InitializeAnalytics(); }
void IDFAConsentStatusController::GameAnalyticsATTListenerDenied() { InitializeAnalytics(); }
void IDFAConsentStatusController::GameAnalyticsATTListenerAuthorized() { InitializeAnalytics(); }

}  // namespace game
