#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class ValueKind { Integer, Float, String };

struct StoredValue {
  std::string key;
  std::variant<std::int32_t, float, std::string> value;
  ValueKind kind() const { return static_cast<ValueKind>(value.index()); }
};

// The typed key/value store that holds the player's progress. Every write is committed
// before the call returns. Reading a key with another kind than it was stored with gives
// the reader's default.
class PersistentStore {
 public:
  // Opens or creates the store file. A damaged or empty file, or a -wal file left without
  // its database, is moved aside (renamed with a time stamp, logged) and a fresh store is
  // made in its place. Only one process holds a store at a time: another one waits up to
  // two seconds for it, then gets null with the reason in `error`, as it does when the
  // file cannot be created.
  static std::unique_ptr<PersistentStore> Open(const std::filesystem::path& file,
                                               std::string* error = nullptr);
  // A store that lives in memory only, for tests and throwaway engines.
  static std::unique_ptr<PersistentStore> InMemory();

  ~PersistentStore();
  PersistentStore(const PersistentStore&) = delete;
  PersistentStore& operator=(const PersistentStore&) = delete;

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  // A change returns true once it is in the file. One the file refuses (a full disk, say)
  // is kept: reads see it, and every later change, and RetryPendingWrites, tries it again.
  bool SetInt(std::string_view key, std::int32_t value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Changes the file refused and that are kept for a retry; WriteProblem says why.
  bool HasPendingWrites() const;
  std::string WriteProblem() const;
  // True when nothing is left waiting.
  bool RetryPendingWrites();

  // Writes between Begin and Commit reach the file together or not at all: a crash in between
  // loses them all. A pair inside another joins the outer one. Rollback drops the writes of
  // the outermost pair. Commit is false when the file refused a part and the lot was dropped.
  void BeginTransaction();
  bool CommitTransaction();
  void RollbackTransaction();

  std::optional<StoredValue> Get(std::string_view key) const;
  // What the file itself holds for the key, without the refused changes kept for a retry:
  // what the next launch reads if they never land.
  std::optional<StoredValue> Saved(std::string_view key) const;
  std::vector<StoredValue> List() const;  // sorted by key

  // Empty for an in-memory store.
  const std::filesystem::path& file() const;

 private:
  struct Impl;
  explicit PersistentStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
