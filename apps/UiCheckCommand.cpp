/*
 * Opens the tour's screens without a window and reports what the layout check finds. RunUiCheck
 * gives each screen a new engine with its services started, as OpenScreen needs, and CheckScreen
 * opens the screen once and measures that same state at each size. A screen that does not come up
 * yields one line, which counts as a finding in the total and the exit code.
 */
#include "apps/UiCheckCommand.h"

#include <charconv>
#include <ostream>

#include "apps/ScreenTour.h"
#include "engine/Engine.h"
#include "engine/render/LayoutCheck.h"

const std::vector<glm::vec2>& UiCheckSizes() {
  static const std::vector<glm::vec2> sizes{{1280, 720}, {1920, 1080}, {2400, 1080}, {2048, 1536}};
  return sizes;
}

std::optional<glm::vec2> ParseWindowSize(const std::string& text) {
  const auto by = text.find('x');
  if (by == std::string::npos) return std::nullopt;
  int width = 0, height = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  const auto [widthEnd, widthError] = std::from_chars(begin, begin + by, width);
  const auto [heightEnd, heightError] = std::from_chars(begin + by + 1, end, height);
  // Both numbers must use up their whole side of the 'x': "1280x720" gives 1280 by 720, while
  // "1280x720p", "1280x" and "0x720" give nothing. Sides above 16384 are refused too.
  if (widthError != std::errc() || heightError != std::errc() || widthEnd != begin + by ||
      heightEnd != end || width <= 0 || height <= 0 || width > 16384 || height > 16384)
    return std::nullopt;
  return glm::vec2(static_cast<float>(width), static_cast<float>(height));
}

std::vector<std::string> CheckScreen(const std::string& screen,
                                     const std::vector<glm::vec2>& sizes) {
  if (const std::string missing = tour::OpenScreen(screen); !missing.empty()) return {missing};
  std::vector<std::string> lines;
  for (const glm::vec2 size : sizes)
    for (const engine::LayoutFinding& finding : engine::CheckLayout(size))
      lines.push_back(screen + ": " + finding.Describe());
  return lines;
}

int RunUiCheck(const RunOptions& options, const std::vector<glm::vec2>& sizes, std::ostream& out) {
  int found = 0;
  for (const std::string& screen : tour::ScreenNames()) {
    engine::Engine engine(engine::PersistentStore::InMemory());
    StartServices(options);
    const std::vector<std::string> lines = CheckScreen(screen, sizes);
    for (const std::string& line : lines) out << line << "\n";
    found += static_cast<int>(lines.size());
  }
  out << (found ? std::to_string(found) + " findings" : std::string("no findings")) << " on "
      << tour::ScreenNames().size() << " screens\n";
  return found ? 1 : 0;
}
