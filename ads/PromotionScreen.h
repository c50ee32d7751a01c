#pragma once

namespace engine {
class GameObject;
}

namespace game {

class CustomCrossPromotionalReferenceContainer;

// The cross-promotion widgets on screen (layouts assets/ui/promotion.json and
// promotion_icon.json).
namespace PromotionScreen {

// The large panel of every promoted game, with each list's house promotion over it; made at
// launch and kept for the run, so that any scene can open them.
void BuildPersistent(CustomCrossPromotionalReferenceContainer& registry);

// The small rotating icon of list 1 under parent (the menu's title); a press opens the large
// panel, its cross hides it.
void AddIcon(engine::GameObject& parent);

}  // namespace PromotionScreen
}  // namespace game
