#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Image;
}

namespace game {

enum class CustomPrmotionalListNo { ListNo1 = 0, ListNo2 = 1 };
class CustomCrossPromotionalReferenceContainer;

// The links file: "Gameurl1" ... "Gameurl4"; absent members are empty.
struct Credentials {
  std::array<std::string, 4> Gameurl;
  static std::optional<Credentials> Parse(std::string_view body, std::string* error);
};

// The names file: "GameName1" ... "GameName4", "GameDesc1" ... "GameDesc4".
struct NamesAndDescription {
  std::array<std::string, 4> GameName;
  std::array<std::string, 4> GameDesc;
  static std::optional<NamesAndDescription> Parse(std::string_view body, std::string* error);
};

// The more-games feed of one promotion list: store links, names, descriptions and icons,
// fetched on the first frame and kept in memory. It can also rotate an icon of its own.
class JsonParsing : public engine::Component {
 public:
  CustomPrmotionalListNo customPrmotionalListNo = CustomPrmotionalListNo::ListNo1;
  engine::Ref<CustomCrossPromotionalReferenceContainer> customCrossPromotionalReferenceContainer;
  std::string ServerUrlForLinks;
  std::string ServerUrlForNameAndDescription;
  // Store pages of games 1 to 5; the links file fills the first four.
  std::array<std::string, 5> GameUrlWithoutInternet;
  std::vector<std::string> GameImagesURLs;
  std::vector<engine::Image*> GameImageArray;
  engine::GameObject* IconObject = nullptr;
  std::string GenaricURL;
  std::vector<std::string> gameNames = std::vector<std::string>(4);
  std::vector<std::string> gameDescriptions = std::vector<std::string>(4);

  void DownloadImagesHandler();
  void showIcons();
  void HideIcons();
  void ShowGame();
  // Shows game N (1 to 5) for 4 seconds, then the next: 1, 2, 3 and back to 1; 4, 5, then 1.
  void ChangeGame(int game);
  void ChangeGame1() { ChangeGame(1); }
  void ChangeGame2() { ChangeGame(2); }
  void ChangeGame3() { ChangeGame(3); }
  void ChangeGame4() { ChangeGame(4); }
  void ChangeGame5() { ChangeGame(5); }
  void EnableDisableImages(int EnableIndex);

 protected:
  void Start() override;

 private:
  engine::Routine ReadDataFromURL();
  engine::Routine ReadDataFromURLForNameAndDescription();
  engine::Routine DownloadImages();
  engine::Routine Rotate(int game);
  engine::RoutineHandle rotation_;
};

}  // namespace game
