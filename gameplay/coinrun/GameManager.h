#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Static.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vehicle {
class ChaseCamera;
}

namespace game {

struct PrefabsContainer;

// The timed coin run: places the selected car at the start, counts down, counts the coins
// picked up on the way and ends in the mission-complete screen (stars, coin tallies, level
// unlock) or the mission-fail screen ("Time's Up"). Play time and earnings feed the
// achievements. Coins and the finish line of the scene start CoinsCounter and
// MissionComplete.
class GameManager : public engine::Component {
 public:
  using Template = std::shared_ptr<engine::GameObject>;
  using Object = engine::Ref<engine::GameObject>;
  using Label = engine::Ref<engine::Text>;

  static GameManager* instance() { return instance_.get().get(); }

  // Scene references.
  Object pausePanel, gameplayPanel, missionCompletePanel, missionFailPanel;
  std::vector<Template> vehiclesPrefabs;
  std::vector<Template> levelsPrefabs;  // only their number bounds Next and the unlock
  Object nextButton;
  Object coinsModePrefab;  // switched-off extra content of the coin variant
  Object coinsObj, adsCallerEnd, vehcileStartPos;
  Label countText, timerText, coinsTextGameplay, coinsTextGameover, coinsEarnedText,
      levelCompleteRewardText, coinsTextGameComplete;
  engine::Ref<engine::Image> nitroBar;
  std::vector<engine::Ref<engine::Image>> stars;
  std::string starYellow, starGrey;
  Label str;
  engine::Ref<vehicle::ChaseCamera> chaseCamera;  // follows the car once it is placed
  // Holds what the car templates point at (projectiles, effects) while the scene lives.
  std::shared_ptr<const PrefabsContainer> content;

  // Run-time state.
  Object vehicleObj;
  int currentLevel = 0, currentVehicle = 0, currentMode = 0;
  bool isGameOver = false;
  int coins = 0, startCoins = 0;
  bool isPaused = false;
  int startTime = 0;
  int timeLeft = 0;
  std::string colonText = " : ";
  engine::RoutineHandle countdown;
  float waitOneSecond = 1.0f, waitTemp = 0.02f;
  int coinsEarned = 0;
  int levelReward = 0;
  int levelEarning = 0;
  bool resultStored = false;  // the complete screen has counted up and stored the new total
  bool rewardBanked = false;  // the finish's unlock and level reward are in the save
  glm::vec3 velocity{0.0f};

  void MissionFail(int reason);
  void MissionComplete();
  void CalculateGameTime();
  // One coin picked up: counts it up on screen and into the wallet.
  engine::Routine CoinsCounter();

  void Pause();
  void Resume();
  void Home();
  void Restart();
  void Next();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine Countdown();
  engine::Routine FailScreen();
  engine::Routine CompleteScreen();
  engine::Routine Tally(Label text, std::string pattern, int value);
  void ShowTime();
  void ShowVehicle(bool shown);
  void AddEarnings(int earned);
  int HighestUnlock() const;

  inline static engine::Static<engine::Ref<GameManager>> instance_{};
};

}  // namespace game
