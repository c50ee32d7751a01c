#pragma once

#include "engine/Component.h"

namespace game {

// A world item: a health kit for this run, a money briefcase, a money pack, or the
// rewarded-video item that stops play to offer a video. The gameplay controller does the rest.
class Items : public engine::Component {
 public:
  enum class ItemType { Health = 0, MoneyBriefcase = 1, MoneyPack = 2, ShowRewardedVideo = 3 };

  ItemType itemType = ItemType::Health;
  bool itemPickedUp = false;

  void ItemPickUpFunc();

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
