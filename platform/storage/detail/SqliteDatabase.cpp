#include "platform/storage/detail/SqliteDatabase.h"

#include <sqlite3.h>

namespace engine::storage {

namespace {
// Long enough to ride out another process's short write; short enough not to stall a flush.
constexpr int kBusyTimeoutMs = 2000;
}  // namespace

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::filesystem::path& file,
                                                     std::string& error) {
  sqlite3* db = nullptr;
  const int code =
      sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) {
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(db));
}

SqliteDatabase::~SqliteDatabase() {
  // Rolls back an unfinished transaction: a half-written flush never reaches the file.
  sqlite3_close_v2(db);
}

bool SqliteDatabase::Execute(std::string_view sql, std::string& error) {
  char* message = nullptr;
  const std::string text(sql);
  if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

bool SqliteDatabase::InTransaction() const {
  return sqlite3_get_autocommit(db) == 0;
}

}  // namespace engine::storage
