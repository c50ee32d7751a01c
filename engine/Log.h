#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string message;
};

// The engine log. Lines go to standard error unless silenced; a capture keeps them for
// tests and scenarios.
class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Keeps every line written from now on (until StopCapture) in memory.
  static void StartCapture();
  static void StopCapture();
  static const std::vector<LogLine>& Captured();
  static bool CapturedContains(std::string_view substring);
  static void ClearCaptured();

  // Text from outside (file names, keys from user files), made safe for one short log line:
  // control characters become '?', and it is cut after 80 characters.
  static std::string ForLine(std::string_view text);

  // Console output on or off (tests keep it off so their output stays readable).
  static void SetConsole(bool enabled);
  // Also writes every line to `file` (its folder made), which rolls over to file.1 .. file.N
  // past `maxBytes`. False, with a warning, when it cannot be opened; the log goes on.
  static bool OpenFile(const std::filesystem::path& file, std::size_t maxBytes = 1 << 20,
                       std::size_t keptFiles = 3);
  static void CloseFile();
};

const char* ToString(LogLevel level);

}  // namespace engine
