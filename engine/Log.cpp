#include "engine/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

struct LogState {
  bool capture = false;
  bool console = true;
  std::vector<LogLine> captured;
  std::shared_ptr<spdlog::logger> logger;

  spdlog::logger& Logger() {
    if (!logger) {
      logger = spdlog::stderr_color_mt("carcombat");
      logger->set_pattern("[%l] %v");
    }
    return *logger;
  }
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view message) {
  auto& state = State();
  if (state.capture) state.captured.push_back({level, std::string(message)});
  if (!state.console) return;
  switch (level) {
    case LogLevel::Info:
      state.Logger().info("{}", message);
      break;
    case LogLevel::Warning:
      state.Logger().warn("{}", message);
      break;
    case LogLevel::Error:
      state.Logger().error("{}", message);
      break;
  }
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::StartCapture() { State().capture = true; }
void Log::StopCapture() { State().capture = false; }
const std::vector<LogLine>& Log::Captured() { return State().captured; }
void Log::ClearCaptured() { State().captured.clear(); }
void Log::SetConsole(bool enabled) { State().console = enabled; }

std::string Log::ForLine(std::string_view text) {
  constexpr std::size_t kMax = 80;
  std::string out;
  for (unsigned char c : text.substr(0, kMax))
    out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
  if (text.size() > kMax) out += "...";
  return out;
}

bool Log::CapturedContains(std::string_view substring) {
  for (const auto& line : State().captured)
    if (line.message.find(substring) != std::string::npos) return true;
  return false;
}

}  // namespace engine
