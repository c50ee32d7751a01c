#pragma once

#include <array>
#include <string>
#include <vector>

#include "crosspromo/JsonParsing.h"

namespace game {

// What both promotion widgets share: a list's feed copied in, icon images, the store pages
// and the rotation through the games (4 s each, 0.2 s past a game whose icon is missing).
class PromotionIcons : public engine::Component {
 public:
  CustomPrmotionalListNo customPrmotionalListNo = CustomPrmotionalListNo::ListNo1;
  int listNoToGo = 0;
  std::vector<engine::Image*> GameImageArray;
  engine::GameObject* IconObject = nullptr;
  std::string GenaricURL;
  std::array<std::string, 5> GameUrlWithoutInternet;

  // Copies the feed reader's store pages and pictures.
  virtual void RecheckForData();
  void EnableDisableImages(int EnableIndex);
  void ShowGame();
  void ShowGameWithId(int id);
  // True when the first four pictures of the feed are in.
  bool AllImagesToDownloaded() const;
  void ChangeGame(int game);  // starts the rotation at game 1 ... 5

 protected:
  void AdoptListNumber();
  JsonParsing* Feed() const;
  void StopRotation() { rotation_.Stop(); }

 private:
  engine::Routine Rotate(int game);
  engine::RoutineHandle rotation_;
};

}  // namespace game
