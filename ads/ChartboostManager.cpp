/*
 * Promotes another game with a picture panel that opens a store link. Start reads a small JSON
 * file, which decides the game to promote, and then the matching picture is downloaded.
 * showchartBoost opens the panel only once that picture has arrived.
 */
#include "ads/ChartboostManager.h"

#include <nlohmann/json.hpp>

#include "ads/ShowAdsController.h"
#include "engine/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Image.h"
#include "engine/web/WebRequest.h"
#include "foundation/DownloadFailure.h"
#include "foundation/GameDebugExtensions.h"

namespace game {

std::optional<ChartBoostCredentials> ChartBoostCredentials::Parse(std::string_view body,
                                                                  std::string* error) {
  // With exceptions turned off, bad JSON comes back as a discarded value, which is not an object
  // either; the test below covers both and the message tells them apart.
  const auto file = nlohmann::json::parse(body, nullptr, false);
  if (!file.is_object()) {
    if (error) *error = file.is_discarded() ? "not valid JSON" : "not a JSON object";
    return std::nullopt;
  }
  ChartBoostCredentials credentials;
  for (auto [member, field] : {std::pair{"FirstGameBundleID", &credentials.FirstGameBundleID},
                               std::pair{"Gameurl1", &credentials.Gameurl1},
                               std::pair{"Gameurl2", &credentials.Gameurl2}}) {
    const auto found = file.find(member);
    // An absent member keeps its default, but one of another type rejects the whole file: a
    // Gameurl1 of 5 gives "Gameurl1 is not a text".
    if (found == file.end()) continue;
    if (!found->is_string()) {
      if (error) *error = std::string(member) + " is not a text";
      return std::nullopt;
    }
    *field = found->get<std::string>();
  }
  return credentials;
}

void ChartboostManager::Start() {
  if (ShowAdsController::IsInternetAvailable()) StartCoroutine(ReadPromotion());
}

engine::Routine ChartboostManager::ReadPromotion() {
  auto request = engine::WebRequest::Get(serverlink);
  // The wait only borrows the request; the coroutine owns it and keeps it alive while suspended.
  const engine::WebRequest* pending = request.get();
  co_await engine::Wait::Until([pending] { return pending->isDone(); });
  // Starts as the request's own error and is replaced by Parse if the download worked but the body
  // is unusable, so the log below names the right cause.
  std::string error = request->error();
  auto credentials = request->result() == engine::WebResult::Success
                         ? ChartBoostCredentials::Parse(request->text(), &error)
                         : std::nullopt;
  if (!credentials) {
    LogDownloadFailure("House promotion: " + error, request->result(), this);
    co_return;
  }
  // Keeps a game from promoting itself: when the running app is the first game, the flag is false
  // and the second link is used. DownloadPicture picks its image by the same flag, so it must be
  // set before that starts.
  firstChartboostImageFlag = credentials->FirstGameBundleID != engine::Application::Identifier();
  GameURL = firstChartboostImageFlag ? credentials->Gameurl1 : credentials->Gameurl2;
  StartCoroutine(DownloadPicture());
}

engine::Routine ChartboostManager::DownloadPicture() {
  if (!ShowAdsController::IsInternetAvailable()) {
    GameDebugExtensions::Log("internet is not available for images downloading", this, true);
    co_return;
  }
  auto request = engine::WebRequest::GetTexture(
      firstChartboostImageFlag ? ChartboostImageLink : ChartboostSecondImageLink);
  const engine::WebRequest* pending = request.get();
  co_await engine::Wait::Until([pending] { return pending->isDone(); });
  if (request->result() != engine::WebResult::Success) {
    LogDownloadFailure("House promotion picture: " + request->error(), request->result(), this);
    co_return;
  }
  if (ChartboostImage) ChartboostImage->picture = request->texture();
  // Set only after a successful download, since showchartBoost takes it as leave to open the
  // panel.
  isImageDownloaded = true;
}

void ChartboostManager::showchartBoost() {
  if (!ShowAdsController::IsInternetAvailable()) {
    GameDebugExtensions::Log("internet is not available", this, true);
    return;
  }
  // Without a picture, this call only starts another download and leaves the panel closed; a later
  // call can open it.
  if (isImageDownloaded && ChartboostBg)
    ChartboostBg->SetActive(true);
  else if (!isImageDownloaded)
    StartCoroutine(DownloadPicture());
}

void ChartboostManager::GoToPlayStore() {
  CloseChartBoost();
  engine::Application::OpenURL(GameURL);
}

void ChartboostManager::CloseChartBoost() {
  if (ChartboostBg) ChartboostBg->SetActive(false);
}

}  // namespace game
