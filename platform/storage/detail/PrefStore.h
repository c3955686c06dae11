#pragma once
// The preference store behind PlayerPrefs: typed values in memory, changes written to SQLite
// only when flushed, all of one flush in a single transaction.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "platform/storage/detail/SqliteDatabase.h"

namespace engine::storage {

// A stored row this build cannot read as its kind (a kind it does not know, an int beyond
// int's range). Kept so that the key still exists and its text can be kept aside by the caller;
// never written back, so the row stays as it is until the key is set or deleted.
struct UnreadableValue {
  int64_t kind;
  std::string text;  // the stored value as SQLite gives it as text
};

using PrefValue = std::variant<int, float, std::string, UnreadableValue>;

class PrefStore {
 public:
  PrefStore() = default;  // empty, in memory only
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;
  ~PrefStore();  // does not flush: the owner decides whether quitting saves

  // Loads every value of `file` (created when missing, with its folder). False when the file
  // cannot be used: the store is then empty and in memory only, and a warning is logged.
  bool Open(const std::filesystem::path& file);
  bool Save();     // every pending change in one transaction; false when nothing was written
  void Close();    // Save, then close and forget every value
  void Abandon();  // close without saving: unflushed changes are lost, as in a crash
  bool IsPersistent() const { return db != nullptr; }
  const std::filesystem::path& Path() const { return path; }
  size_t PendingCount() const { return dirtyKeys.size() + (clearOnSave ? 1 : 0); }

  const PrefValue* Find(std::string_view key) const;
  void Set(std::string_view key, PrefValue value);
  void Delete(std::string_view key);
  void DeleteAll();

 private:
  bool Prepare(std::string& error);
  bool Load(std::string& error);
  bool WritePending(std::string& error);
  void CloseFile();

  std::filesystem::path path;
  std::unique_ptr<SqliteDatabase> db;
  // Prepared once per file; declared after `db` so they are finalized before it closes.
  SqliteStatement upsert;
  SqliteStatement remove;
  SqliteStatement removeAll;

  std::map<std::string, PrefValue, std::less<>> values;
  std::set<std::string, std::less<>> dirtyKeys;  // set or deleted since the last flush
  bool clearOnSave = false;                      // DeleteAll since the last flush
};

}  // namespace engine::storage
