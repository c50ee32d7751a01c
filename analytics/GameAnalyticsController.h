#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Static.h"

namespace game {

// Reports level progression. Until the analytics SDK is wired in, events are kept in
// memory (sent()), so tests can see what the game reported.
class GameAnalyticsController : public engine::Component {
 public:
  struct Event {
    std::string status;  // "Start", "Complete" or "Fail"
    int modeNo;
    int environmentNo;
    int levelNo;
  };

  static GameAnalyticsController* Instance() { return instance.get().get(); }

  void LevelStartEvent(int modeNo, int environmentNo, int levelNo);
  void LevelCompleteEvent(int modeNo, int environmentNo, int levelNo);
  void LevelFailEvent(int modeNo, int environmentNo, int levelNo);
  const std::vector<Event>& sent() const { return sent_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<Event> sent_;
  inline static engine::Static<engine::Ref<GameAnalyticsController>> instance{};
};

}  // namespace game
