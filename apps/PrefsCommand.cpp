/*
 * Runs one command that lists, reads, changes or deletes values of a persistent store.
 * RunPrefsCommand checks the arguments before it touches the store, and a set command prints the
 * entry as read back from the store rather than the text it was given. The helpers above it turn
 * keys and values into single-line text and parse numbers strictly. The result is 0 when done, 1
 * when `get` finds no key or the store refuses a change, and 2 on bad usage.
 */
#include "apps/PrefsCommand.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace {

constexpr const char* kUsage =
    "usage: prefs list | get KEY | set-int KEY N | set-float KEY X | set-string KEY S | "
    "delete KEY";

// Escaped so a value with quotes or line breaks still shows as one unambiguous line.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\t':
        quoted += "\\t";
        break;
      case '\r':
        quoted += "\\r";
        break;
      default:
        // Other control bytes become two hex digits: byte 27 gives \x1b, from 27 >> 4 = 1 and 27 &
        // 15 = 11. The unsigned cast keeps bytes from 0x80 up, as in UTF-8 text, from comparing as
        // negative and being escaped too.
        if (static_cast<unsigned char>(c) < 0x20) {
          constexpr char hex[] = "0123456789abcdef";
          quoted += "\\x";
          quoted += hex[(c >> 4) & 0xf];
          quoted += hex[c & 0xf];
        } else {
          quoted += c;
        }
    }
  }
  return quoted + "\"";
}

// Shortest text that reads back as the same float, so the tool never shows a rounded value.
std::string FloatText(float value) {
  char buffer[64];
  // Without a precision, to_chars writes the shortest exact form, so 0.1f shows as 0.1. It adds no
  // terminating NUL, so the string is built from the range up to `end`.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc{} ? std::string(buffer, end) : std::string("?");
}

// Plain keys show as they are; any other key is quoted, so that no key can pass for another
// line of the listing.
std::string KeyText(std::string_view key) {
  // An empty key counts as not plain and shows as a pair of quotes. The cast is needed because
  // isalnum is undefined for negative char values.
  const bool plain = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
  });
  return plain ? std::string(key) : Quoted(key);
}

void PrintEntry(const engine::StoredValue& entry, std::ostream& out) {
  out << KeyText(entry.key) << " = ";
  switch (entry.kind()) {
    case engine::ValueKind::Integer:
      out << std::get<0>(entry.value) << " (integer)";
      break;
    case engine::ValueKind::Float:
      out << FloatText(std::get<1>(entry.value)) << " (float)";
      break;
    case engine::ValueKind::String:
      out << Quoted(std::get<2>(entry.value)) << " (string)";
      break;
  }
  out << '\n';
}

// False when the key is missing.
bool PrintKey(const engine::PersistentStore& store, const std::string& key, std::ostream& out) {
  if (auto entry = store.Get(key)) {
    PrintEntry(*entry, out);
    return true;
  }
  out << KeyText(key) << " is missing\n";
  return false;
}

// A change the save file refused: the command failed, whatever it printed before.
int WriteFailed(const engine::PersistentStore& store, const std::string& key, std::ostream& err) {
  err << "could not save " << KeyText(key) << ": " << store.WriteProblem() << '\n';
  return 1;
}

enum class Parsed { Ok, NotANumber, OutOfRange };

// Whole argument or nothing: "12x" and " 12" are typing mistakes, not 12.
template <class T>
Parsed ParseNumber(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  // from_chars skips no leading space and takes no plus sign. On overflow it still moves past all
  // the digits, so "99999999999" reaches the end and is reported as out of range, while
  // "99999999999x" is not a number.
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Empty text needs its own test, since there the pointer already equals the end.
  if (ptr != end || text.empty()) return Parsed::NotANumber;
  if (ec == std::errc::result_out_of_range) return Parsed::OutOfRange;
  return ec == std::errc{} ? Parsed::Ok : Parsed::NotANumber;
}

// Returns the exit code, so that callers can report and leave in one statement.
int BadUsage(std::ostream& err, const std::string& message) {
  err << message << '\n' << kUsage << '\n';
  return 2;
}

}  // namespace

int RunPrefsCommand(engine::PersistentStore& store, const std::vector<std::string>& args,
                    std::ostream& out, std::ostream& err) {
  if (args.empty()) return BadUsage(err, "prefs needs a command");
  const std::string& command = args[0];
  const std::size_t operands = args.size() - 1;

  // Prints the complaint itself when the count is wrong, so callers only return 2.
  auto needs = [&](std::size_t count, const char* shape) -> bool {
    if (operands == count) return true;
    BadUsage(err, command + " takes " + shape + ", got " + std::to_string(operands) +
                      (operands == 1 ? " argument" : " arguments"));
    return false;
  };

  // Runs before the command is recognised, so it also answers for an unknown command with an empty
  // first operand. `get` is exempt and looks an empty key up like any other.
  if (operands > 0 && command != "get" && args[1].empty())
    return BadUsage(err, command + " needs a non-empty KEY");

  if (command == "list") {
    if (!needs(0, "no arguments")) return 2;
    for (const auto& entry : store.List()) PrintEntry(entry, out);
    return 0;
  }
  if (command == "get") {
    if (!needs(1, "KEY")) return 2;
    // A missing key fails, as `git config --get` does, so scripts can tell it from a value.
    return PrintKey(store, args[1], out) ? 0 : 1;
  }
  if (command == "delete") {
    if (!needs(1, "KEY")) return 2;
    // Deleting a missing key succeeds, unlike `get`, since the key is gone either way.
    if (!store.HasKey(args[1])) {
      out << KeyText(args[1]) << " is missing\n";
      return 0;
    }
    if (!store.DeleteKey(args[1])) return WriteFailed(store, args[1], err);
    out << "deleted " << KeyText(args[1]) << '\n';
    return 0;
  }
  if (command == "set-int") {
    if (!needs(2, "KEY N")) return 2;
    const std::string& text = args[2];
    // The 32-bit type sets the accepted range: 2147483648 is out of range, while "3.5" stops at
    // the point and is not a number.
    std::int32_t value = 0;
    switch (ParseNumber(text, value)) {
      case Parsed::Ok:
        break;
      case Parsed::OutOfRange:
        return BadUsage(err,
                        "set-int value '" + text + "' is out of range (-2147483648 to 2147483647)");
      case Parsed::NotANumber:
        return BadUsage(err, "set-int needs an integer, got '" + text + "'");
    }
    if (!store.SetInt(args[1], value)) return WriteFailed(store, args[1], err);
    PrintKey(store, args[1], out);
    return 0;
  }
  if (command == "set-float") {
    if (!needs(2, "KEY X")) return 2;
    const std::string& text = args[2];
    float value = 0.0f;
    switch (ParseNumber(text, value)) {
      case Parsed::Ok:
        // from_chars also accepts "inf" and "nan", so a successful parse can still give a value
        // that must be refused here.
        if (std::isfinite(value)) break;
        return BadUsage(err, "set-float needs a finite number, got '" + text + "'");
      case Parsed::OutOfRange:
        return BadUsage(err, "set-float value '" + text + "' is out of range for a float");
      case Parsed::NotANumber:
        return BadUsage(err, "set-float needs a number, got '" + text + "'");
    }
    if (!store.SetFloat(args[1], value)) return WriteFailed(store, args[1], err);
    PrintKey(store, args[1], out);
    return 0;
  }
  if (command == "set-string") {
    if (!needs(2, "KEY S")) return 2;
    // Only the key must be non-empty; an empty string is accepted as a value.
    if (!store.SetString(args[1], args[2])) return WriteFailed(store, args[1], err);
    PrintKey(store, args[1], out);
    return 0;
  }
  return BadUsage(err, "unknown prefs command '" + command + "'");
}
