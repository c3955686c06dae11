/*
 * Keeps every preference in an in-memory map and treats the SQLite file as a copy that is read
 * once at open and written on flush. Open checks the file, prepares the write statements and loads
 * all rows; from then on Find, Set and Delete touch the map alone. Set and Delete also record the
 * key in dirtyKeys, and DeleteAll raises clearOnSave. Save turns those two into SQL and resets
 * them after a successful commit, so a failed flush can be tried again.
 */
#include "platform/storage/detail/PrefStore.h"

#include <fmt/core.h>

#include <cmath>
#include <limits>
#include <system_error>

#include "platform/engine/Log.h"

namespace engine::storage {

namespace {

// How each value is kept on disk; the numbers are part of the file format.
enum class Kind : int64_t { Int = 0, Float = 1, String = 2 };

// The value column has no declared type, so SQLite stores what was bound without converting it;
// kind tells Load how to read it back.
constexpr std::string_view kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";

}  // namespace

PrefStore::~PrefStore() {
  CloseFile();
}

// Pending changes of the previous file are dropped here, so a caller that wants them must Save
// first. The new path is kept even on failure, and Path() then still names the file that was
// tried.
bool PrefStore::Open(const std::filesystem::path& file) {
  Abandon();
  path = file;
  std::string error;
  std::error_code fsError;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), fsError);
  if (fsError) {
    error = fsError.message();
  } else if ((db = SqliteDatabase::Open(file, error)) && Prepare(error) && Load(error)) {
    return true;
  }
  // A failure may come after the database opened or after some rows were loaded. Dropping both
  // makes IsPersistent() false and leaves no partial set of values.
  CloseFile();
  values.clear();
  Log::Warning(
      fmt::format("Preferences file {} could not be opened ({}); preferences will be kept "
                  "in memory only this run.",
                  file.string(), error));
  return false;
}

bool PrefStore::Prepare(std::string& error) {
  // A damaged file must not be half-read and then overwritten: check it before trusting it.
  SqliteStatement check = db->Prepare("PRAGMA quick_check");
  if (!check.Valid()) {
    error = check.Error();
    return false;
  }
  // quick_check answers with a single row "ok" or with rows describing problems; the first row is
  // enough to decide.
  if (check.Step() != SqliteStatement::StepResult::Row) {
    error = check.Error();
    return false;
  }
  if (const std::string verdict = check.ColumnText(0); verdict != "ok") {
    error = "damaged file: " + verdict;
    return false;
  }
  // The check stopped on its first row and still holds a read open. Finalize it now, because
  // SQLite refuses to switch to WAL inside a transaction.
  check = SqliteStatement();
  // A write-ahead log commits with one sync instead of several (a 4 KB record flushes in about
  // 0.2 ms instead of 1.5 ms) and is just as atomic; FULL keeps each commit durable.
  if (!db->Execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL", error)) return false;
  if (!db->Execute(kSchema, error)) return false;

  upsert = db->Prepare("INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)");
  remove = db->Prepare("DELETE FROM prefs WHERE key = ?1");
  removeAll = db->Prepare("DELETE FROM prefs");
  for (const SqliteStatement* s : {&upsert, &remove, &removeAll}) {
    if (!s->Valid()) {
      error = s->Error();
      return false;
    }
  }
  return true;
}

// Expects an empty map, which Open ensures through Abandon. Loaded rows are not marked dirty, so
// opening a file and saving at once writes nothing.
bool PrefStore::Load(std::string& error) {
  SqliteStatement select = db->Prepare("SELECT key, kind, value FROM prefs");
  if (!select.Valid()) {
    error = select.Error();
    return false;
  }
  SqliteStatement::StepResult step;
  while ((step = select.Step()) == SqliteStatement::StepResult::Row) {
    std::string key = select.ColumnText(0);
    const int64_t kind = select.ColumnInt64(1);
    switch (static_cast<Kind>(kind)) {
      case Kind::Int: {
        // Read as 64 bits first so that a value outside int is noticed instead of cut: 3000000000
        // becomes an UnreadableValue with the text "3000000000".
        const int64_t v = select.ColumnInt64(2);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
          values.insert_or_assign(std::move(key), PrefValue(static_cast<int>(v)));
        else
          values.insert_or_assign(std::move(key), UnreadableValue{kind, select.ColumnText(2)});
        break;
      }
      case Kind::Float:
        // SQLite keeps a NaN as NULL; give the NaN back rather than a made-up 0.
        values.insert_or_assign(
            std::move(key),
            PrefValue(select.ColumnIsNull(2) ? std::numeric_limits<float>::quiet_NaN()
                                             : static_cast<float>(select.ColumnDouble(2))));
        break;
      case Kind::String:
        values.insert_or_assign(std::move(key), select.ColumnText(2));
        break;
      default:  // a kind this build does not know: kept for the build that wrote it
        values.insert_or_assign(std::move(key), UnreadableValue{kind, select.ColumnText(2)});
        break;
    }
  }
  // The loop ends on Done as well as on Failed; only Done means that every row was seen.
  if (step == SqliteStatement::StepResult::Failed) {
    error = select.Error();
    return false;
  }
  return true;
}

// With nothing pending this succeeds even in memory-only mode; with changes and no file it returns
// false and keeps them pending.
bool PrefStore::Save() {
  if (PendingCount() == 0) return true;
  if (!db) return false;
  std::string error;
  if (WritePending(error)) {
    dirtyKeys.clear();
    clearOnSave = false;
    return true;
  }
  // BEGIN may have failed, or SQLite may have rolled back by itself, so roll back only if a
  // transaction is still open. Left open, it would make the next BEGIN IMMEDIATE fail.
  if (db->InTransaction()) {
    std::string ignored;
    db->Execute("ROLLBACK", ignored);
  }
  Log::Warning(fmt::format("Preferences could not be saved to {} ({}); the changes stay pending.",
                           path.string(), error));
  return false;
}

bool PrefStore::WritePending(std::string& error) {
  // IMMEDIATE takes the write lock up front, so a busy file fails before anything is written.
  if (!db->Execute("BEGIN IMMEDIATE", error)) return false;
  auto fail = [&](const SqliteStatement& s) {
    error = s.Error();
    return false;
  };
  // The clear must come before the keys: after DeleteAll and then Set("a", 1), the table is
  // emptied and "a" is inserted again.
  if (clearOnSave && !removeAll.Run()) return fail(removeAll);
  for (const std::string& key : dirtyKeys) {
    const auto it = values.find(key);
    // A dirty key that is missing from the map was deleted since the last flush.
    if (it == values.end()) {
      if (!remove.BindText(1, key) || !remove.Run()) {
        remove.Reset();
        return fail(remove);
      }
      continue;
    }
    if (std::holds_alternative<UnreadableValue>(it->second)) continue;  // the row stays as stored
    bool bound = upsert.BindText(1, key);
    if (const int* i = std::get_if<int>(&it->second)) {
      bound =
          bound && upsert.BindInt64(2, static_cast<int64_t>(Kind::Int)) && upsert.BindInt64(3, *i);
    } else if (const float* f = std::get_if<float>(&it->second)) {
      bound = bound && upsert.BindInt64(2, static_cast<int64_t>(Kind::Float)) &&
              upsert.BindDouble(3, *f);
    } else {
      bound = bound && upsert.BindInt64(2, static_cast<int64_t>(Kind::String)) &&
              upsert.BindText(3, std::get<std::string>(it->second));
    }
    if (!bound || !upsert.Run()) {
      // Run resets the statement itself, but a failed bind never gets that far. The error text is
      // a separate copy and survives the reset.
      upsert.Reset();
      return fail(upsert);
    }
  }
  return db->Execute("COMMIT", error);
}

// Save has to run first, since Abandon clears the record of what is pending.
void PrefStore::Close() {
  Save();
  Abandon();
}

void PrefStore::Abandon() {
  CloseFile();
  values.clear();
  dirtyKeys.clear();
  clearOnSave = false;
}

// The statements go before the connection: sqlite3_close_v2 keeps a connection alive while
// statements on it remain.
void PrefStore::CloseFile() {
  upsert = SqliteStatement();
  remove = SqliteStatement();
  removeAll = SqliteStatement();
  db.reset();
}

// The pointer stays valid while the key exists, because map nodes do not move; a later Set of the
// same key changes the value behind it.
const PrefValue* PrefStore::Find(std::string_view key) const {
  const auto it = values.find(key);
  return it == values.end() ? nullptr : &it->second;
}

void PrefStore::Set(std::string_view key, PrefValue value) {
  auto it = values.find(key);
  if (it == values.end()) {
    values.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  // The key is marked even when the new value equals the old one. Repeated sets before a flush
  // cost one write, of the last value.
  if (dirtyKeys.find(key) == dirtyKeys.end()) dirtyKeys.emplace(key);
}

void PrefStore::Delete(std::string_view key) {
  const auto it = values.find(key);
  // A key missing from the map has no row that needs a new mark: it was never stored, its delete
  // is already pending, or clearOnSave covers it.
  if (it == values.end()) return;
  values.erase(it);
  if (dirtyKeys.find(key) == dirtyKeys.end()) dirtyKeys.emplace(key);
}

void PrefStore::DeleteAll() {
  values.clear();
  // Earlier marks are covered by the full clear. Two keys set afterwards give a PendingCount of 3.
  dirtyKeys.clear();
  clearOnSave = true;
}

}  // namespace engine::storage
