#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Static.h"

namespace game {

// Marks the player's vehicle so the spawn groups can find it without a scene search.
class PlayerDead : public engine::Component {
 public:
  // The marker enabled last; null while none has been.
  static PlayerDead* Instance() { return instance.get().get(); }

 protected:
  void OnEnable() override;

 private:
  inline static engine::Static<engine::Ref<PlayerDead>> instance{};
};

}  // namespace game
