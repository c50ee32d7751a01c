#pragma once

#include "foundation/Singleton.h"

namespace game {

// Asks for app-tracking permission where the platform wants it, then starts the analytics SDK.
class IDFAConsentStatusController : public Singleton<IDFAConsentStatusController> {
 public:
  virtual void GameAnalyticsATTListenerNotDetermined();
  virtual void GameAnalyticsATTListenerRestricted();
  virtual void GameAnalyticsATTListenerDenied();
  virtual void GameAnalyticsATTListenerAuthorized();

 protected:
  void Start() override;
  static void InitializeAnalytics();
};

}  // namespace game
