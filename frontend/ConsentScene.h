#pragma once

namespace engine {
class Scene;
}

namespace game {

// The first scene at launch: the objects that live for the whole run (wallet, ad policy,
// flag download, both ad networks, analytics) and the consent screen, which then loads the
// menu (the level, in a build without one).
void BuildConsentScene(engine::Scene& scene);

}  // namespace game
