/*
 * Downloads two JSON files and a set of icon textures, and shows one promoted game at a time.
 * Start launches three independent routines, each of which gives up without a connection. The two
 * text routines check a whole file through a Parse function before they copy anything into the
 * component, so a bad file leaves the earlier values standing. ChangeGame starts the rotation,
 * which keeps GenaricURL and the lit image on the same game; ShowGame opens whatever address is
 * there at that moment.
 */
#include "crosspromo/JsonParsing.h"

#include <nlohmann/json.hpp>

#include "ads/ShowAdsController.h"
#include "engine/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Image.h"
#include "engine/web/WebRequest.h"
#include "foundation/DownloadFailure.h"
#include "foundation/GameDebugExtensions.h"

namespace game {
namespace {

constexpr float kSecondsPerGame = 4.0f;

// Members read as texts; absent ones stay empty, a member of another type fails the file.
template <std::size_t N>
bool ReadTexts(const nlohmann::json& file, const char* prefix, std::array<std::string, N>& into) {
  for (std::size_t i = 0; i < N; ++i) {
    // Members are numbered from 1 and the array from 0: with the prefix "Gameurl", i = 0 reads
    // "Gameurl1".
    const auto member = file.find(prefix + std::to_string(i + 1));
    if (member == file.end()) continue;
    // Earlier entries may already be filled at this point; both Parse functions drop the whole
    // struct on false.
    if (!member->is_string()) return false;
    into[i] = member->get<std::string>();
  }
  return true;
}

std::optional<nlohmann::json> ParseObject(std::string_view body, std::string* error) {
  // The last argument turns exceptions off: a syntax error gives a discarded value, which
  // is_object() then rejects.
  auto file = nlohmann::json::parse(body, nullptr, false);
  if (file.is_object()) return file;
  if (error) *error = file.is_discarded() ? "not valid JSON" : "not a JSON object";
  return std::nullopt;
}

// An empty text stands for success, so callers need to test only the text before they use the body
// or the texture.
std::string Fetched(const engine::WebRequest& request) {
  return request.result() == engine::WebResult::Success ? std::string() : request.error();
}

}  // namespace

std::optional<Credentials> Credentials::Parse(std::string_view body, std::string* error) {
  auto file = ParseObject(body, error);
  Credentials links;
  if (file && ReadTexts(*file, "Gameurl", links.Gameurl)) return links;
  // Written only when an object was parsed, so it never replaces the reason ParseObject has
  // already given.
  if (file && error) *error = "a store link is not a text";
  return std::nullopt;
}

std::optional<NamesAndDescription> NamesAndDescription::Parse(std::string_view body,
                                                              std::string* error) {
  auto file = ParseObject(body, error);
  NamesAndDescription names;
  // One wrong type among the descriptions rejects the names as well, so the two never come from
  // different files.
  if (file && ReadTexts(*file, "GameName", names.GameName) &&
      ReadTexts(*file, "GameDesc", names.GameDesc))
    return names;
  if (file && error) *error = "a name or description is not a text";
  return std::nullopt;
}

void JsonParsing::Start() {
  GameDebugExtensions::Log("start from json parsing");
  // Each routine runs at once up to its first wait, so the three downloads overlap instead of
  // queueing.
  StartCoroutine(ReadDataFromURL());
  StartCoroutine(ReadDataFromURLForNameAndDescription());
  StartCoroutine(DownloadImages());
}

engine::Routine JsonParsing::ReadDataFromURL() {
  if (!ShowAdsController::IsInternetAvailable()) co_return;
  auto request = engine::WebRequest::Get(ServerUrlForLinks);
  // The condition holds a plain pointer; the request itself stays owned by this routine's frame
  // for as long as the wait lasts.
  const engine::WebRequest* pending = request.get();
  co_await engine::Wait::Until([pending] { return pending->isDone(); });
  std::string error = Fetched(*request);
  // Parse runs only after a successful download and writes its reason into the same text, so one
  // log call serves both kinds of failure.
  auto links = error.empty() ? Credentials::Parse(request->text(), &error) : std::nullopt;
  if (!links) {
    LogDownloadFailure("More-games links: " + error, request->result(), this);
    co_return;
  }
  // The fifth address keeps its configured value. A running rotation picks up new links at its
  // next change, as it reads this array on each turn.
  for (std::size_t i = 0; i < links->Gameurl.size(); ++i)
    GameUrlWithoutInternet[i] = links->Gameurl[i];
}

engine::Routine JsonParsing::ReadDataFromURLForNameAndDescription() {
  if (!ShowAdsController::IsInternetAvailable()) co_return;
  auto request = engine::WebRequest::Get(ServerUrlForNameAndDescription);
  const engine::WebRequest* pending = request.get();
  co_await engine::Wait::Until([pending] { return pending->isDone(); });
  std::string error = Fetched(*request);
  auto names = error.empty() ? NamesAndDescription::Parse(request->text(), &error) : std::nullopt;
  if (!names) {
    LogDownloadFailure("More-games names: " + error, request->result(), this);
    co_return;
  }
  for (std::size_t i = 0; i < names->GameName.size(); ++i) {
    // Both lists are public vectors that may be shorter than four, so each is bounded on its own.
    if (i < gameNames.size()) gameNames[i] = names->GameName[i];
    if (i < gameDescriptions.size()) gameDescriptions[i] = names->GameDesc[i];
  }
}

void JsonParsing::DownloadImagesHandler() { StartCoroutine(DownloadImages()); }

engine::Routine JsonParsing::DownloadImages() {
  if (!ShowAdsController::IsInternetAvailable()) {
    GameDebugExtensions::Log("internet is not available for images downloading", this, true);
    co_return;
  }
  // Icons load one after another; a failed one is logged by its number, counted from 1, and the
  // loop goes on to the next.
  for (std::size_t i = 0; i < GameImagesURLs.size(); ++i) {
    auto request = engine::WebRequest::GetTexture(GameImagesURLs[i]);
    const engine::WebRequest* pending = request.get();
    co_await engine::Wait::Until([pending] { return pending->isDone(); });
    if (const std::string error = Fetched(*request); !error.empty())
      LogDownloadFailure("More-games icon " + std::to_string(i + 1) + ": " + error,
                         request->result(), this);
    else if (i < GameImageArray.size() && GameImageArray[i])
      GameImageArray[i]->picture = request->texture();
  }
}

void JsonParsing::showIcons() {
  if (!ShowAdsController::IsInternetAvailable()) return;
  if (IconObject) IconObject->SetActive(true);
  ChangeGame(1);
}

void JsonParsing::HideIcons() {
  if (IconObject) IconObject->SetActive(false);
}

void JsonParsing::ShowGame() {
  GameDebugExtensions::Log("GenaricURL" + GenaricURL, this);
  engine::Application::OpenURL(GenaricURL);
}

void JsonParsing::ChangeGame(int game) {
  // Rotate indexes with game - 1, so numbers outside 1 to 5 have to stop here.
  if (game < 1 || game > static_cast<int>(GameUrlWithoutInternet.size())) return;
  // The old rotation ends first; two at once would both write GenaricURL and switch the images
  // against each other.
  rotation_.Stop();
  rotation_ = StartCoroutine(Rotate(game));
}

engine::Routine JsonParsing::Rotate(int game) {
  while (true) {
    GameDebugExtensions::Log("ChangeGame" + std::to_string(game), this);
    // Address and image change together with no wait between them, so ShowGame opens the game on
    // display.
    GenaricURL = GameUrlWithoutInternet[static_cast<std::size_t>(game - 1)];
    EnableDisableImages(game - 1);
    co_await engine::Wait::Seconds(kSecondsPerGame);
    // Starting at 4 gives 4, 5, 1, 2, 3, 1: games 4 and 5 come up only when ChangeGame is asked
    // for them.
    game = game == 3 || game == 5 ? 1 : game + 1;
  }
}

void JsonParsing::EnableDisableImages(int EnableIndex) {
  // An index past the end switches every image off; null entries are skipped.
  for (std::size_t i = 0; i < GameImageArray.size(); ++i)
    if (GameImageArray[i])
      GameImageArray[i]->gameObject().SetActive(static_cast<int>(i) == EnableIndex);
}

}  // namespace game
