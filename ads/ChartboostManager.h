#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine {
class Image;
}

namespace game {

// The house promotion file: the first of two promoted games and both store pages.
struct ChartBoostCredentials {
  std::string FirstGameBundleID, Gameurl1, Gameurl2;
  // Absent members are empty; a body that is not a JSON object, or a member that is not a
  // text, gives nothing, with *error saying why.
  static std::optional<ChartBoostCredentials> Parse(std::string_view body, std::string* error);
};

// The game's own full-screen promotion of one of the studio's other games: a downloaded
// picture and a link to its store page. Promoting this very game makes no sense, so when the
// file names it as the first game the second one is shown.
class ChartboostManager : public engine::Component {
 public:
  std::string serverlink;
  std::string ChartboostImageLink, ChartboostSecondImageLink;
  engine::Image* ChartboostImage = nullptr;
  engine::GameObject* ChartboostBg = nullptr;
  std::string GameURL;
  bool isImageDownloaded = false;
  bool firstChartboostImageFlag = true;

  void showchartBoost();
  void GoToPlayStore();
  void CloseChartBoost();

 protected:
  void Start() override;

 private:
  engine::Routine ReadPromotion();
  engine::Routine DownloadPicture();
};

}  // namespace game
