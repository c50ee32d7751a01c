#pragma once

namespace engine {
class Scene;
}

namespace game {

// The timed coin run ("CoinRun"): a road of waypoints from the start to the finish flag on
// the selected environment's ground, coins along it, lap gates, the car, the chase camera,
// and the screens of assets/ui/coinrun.json under the GameManager.
void BuildCoinRunScene(engine::Scene& scene);

}  // namespace game
