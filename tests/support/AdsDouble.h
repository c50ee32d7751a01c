#pragma once

#include <string>

#include "ads/AdmobAdsController.h"
#include "ads/ShowAdsController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "packages/adnetwork/SimulatedAdNetwork.h"

// Networks that answer at once and ads that end at once (headless ones close by themselves),
// for a player who has said yes to personalised ads.
inline void MakeAdsInstant() {
  for (auto* network :
       {&adnetwork::SimulatedAdNetwork::First(), &adnetwork::SimulatedAdNetwork::Mediation()}) {
    network->behaviour.loadSeconds = 0.0;
    network->behaviour.initSeconds = 0.0;
    network->behaviour.showSeconds = 0.0;
    network->SetUserConsent(true);
  }
}

// The first network ready with a rewarded video, so that the policy's rewarded request shows
// it; it pays two frames after it was shown. Runs the frames this takes (the consent flow
// leaves the time scale at 1).
inline bool ReadyRewardedVideo(engine::Engine& engine) {
  MakeAdsInstant();
  game::ShowAdsController::Instance()->showRewardedAdsFlag = true;
  if (!game::AdmobAdsController::Instance())
    engine::GameObject::Create("AdmobAdsController").AddComponent<game::AdmobAdsController>();
  for (int frame = 0; frame < 20; ++frame) {
    auto* first = game::AdmobAdsController::Instance();
    if (game::AdmobAdsController::isAdmobInitialized.get().value_or(false) &&
        first->IsRewardedInterstitialAdAvailable())
      return true;
    engine.RunFrames(1);
  }
  return false;
}

inline int AdsShown() {
  return adnetwork::SimulatedAdNetwork::First().shows() +
         adnetwork::SimulatedAdNetwork::Mediation().shows();
}
