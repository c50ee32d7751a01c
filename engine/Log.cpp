/*
 * Sends each line to up to three places, switched independently: a list in memory, a rotating file
 * and standard error. Info, Warning and Error all go through Write, which serves them in that
 * order. The switches, the captured lines and both loggers sit in one state object that lasts for
 * the whole run.
 */
#include "engine/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

struct LogState {
  bool capture = false;
  bool console = true;
  std::vector<LogLine> captured;
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<spdlog::logger> file;

  // Created at the first console line, so a silenced run never makes it. spdlog registers this
  // logger by name and throws on a duplicate, hence the stored pointer.
  spdlog::logger& Logger() {
    if (!logger) {
      logger = spdlog::stderr_color_mt("carcombat");
      logger->set_pattern("[%l] %v");
    }
    return *logger;
  }
};

// Built on the first call, so logging from another static's initialiser finds it ready.
LogState& State() {
  static LogState state;
  return state;
}

spdlog::level::level_enum SpdlogLevel(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
  }
  return spdlog::level::info;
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
  // The message is passed as an argument, not as the format, so braces in it are printed as they
  // stand.
  if (state.file) state.file->log(SpdlogLevel(level), "{}", message);
  // Checked after the capture and the file, which still get the line when the console is off.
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
// Lines already captured stay readable until ClearCaptured.
void Log::StopCapture() { State().capture = false; }
const std::vector<LogLine>& Log::Captured() { return State().captured; }
void Log::ClearCaptured() { State().captured.clear(); }
void Log::SetConsole(bool enabled) { State().console = enabled; }

void Log::CloseFile() { State().file.reset(); }

bool Log::OpenFile(const std::filesystem::path& file, std::size_t maxBytes, std::size_t keptFiles) {
  auto& state = State();
  try {
    std::filesystem::create_directories(file.parent_path());
    auto sink =
        std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), maxBytes, keptFiles);
    // Constructed directly, so its name is not registered and the file can be opened again later.
    state.file = std::make_shared<spdlog::logger>("carcombat-file", std::move(sink));
    state.file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    // Each line reaches the disk at once, so a crash keeps what led up to it.
    state.file->flush_on(spdlog::level::info);
    return true;
  } catch (const std::exception& e) {
    // This also drops a file opened earlier, and does so before the warning, which then reaches
    // only the capture and the console.
    state.file.reset();
    Warning(std::string("The log is not written to a file: ") + e.what());
    return false;
  }
}

std::string Log::ForLine(std::string_view text) {
  constexpr std::size_t kMax = 80;
  std::string out;
  // Unsigned, because bytes from 0x80 up would be negative in a signed char and pass the < 0x20
  // test, turning UTF-8 letters into '?'. A text of 100 bytes gives 80 plus "...", 83 in all.
  for (unsigned char c : text.substr(0, kMax))
    out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
  if (text.size() > kMax) out += "...";
  return out;
}

// The match is case-sensitive, and an empty substring matches as soon as one line is captured.
bool Log::CapturedContains(std::string_view substring) {
  for (const auto& line : State().captured)
    if (line.message.find(substring) != std::string::npos) return true;
  return false;
}

}  // namespace engine
