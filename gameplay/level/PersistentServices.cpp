/*
 * Creates the game-wide service objects in a fixed order, the data container first, through one
 * helper or the services' own factories.
 */
#include "gameplay/level/PersistentServices.h"

#include "ads/ShowAdsController.h"
#include "analytics/GameAnalyticsController.h"
#include "audio/AudioPlayer.h"
#include "audio/SoundManagerAdvanced.h"
#include "engine/GameObject.h"
#include "persistence/Data_Container.h"

namespace game {
namespace {

template <class T>
void AddPersistent(const char* name) {
  // An existing instance ends the call, so a later scene may call Add again without making a
  // second object.
  if (T::Instance()) return;
  engine::GameObject::Create(name).AddComponent<T>().dontDestroyOnLoad = true;
}

}  // namespace

void PersistentServices::Add() {
  AddPersistent<Data_Container>("Data_Container");
  AddPersistent<ShowAdsController>("ShowAdsController");
  AudioPlayer::CreatePersistent();
  SoundManagerAdvanced::CreatePersistent();
  if (!GameAnalyticsController::Instance())
    engine::GameObject::Create("GameAnalyticsController").AddComponent<GameAnalyticsController>();
}

}  // namespace game
