#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Static.h"
#include "persistence/LinksDataAsset.h"

namespace game {

// Scene holder of the links asset; the first one survives scene changes, later ones remove
// their own object.
class M_GameData : public engine::Component {
 public:
  LinksDataAsset gameData;

  static M_GameData* instance();

 protected:
  void Awake() override;

 private:
  static inline engine::Static<engine::Ref<M_GameData>> registered{};
};

}  // namespace game
