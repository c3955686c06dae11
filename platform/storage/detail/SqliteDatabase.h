#pragma once
// An open SQLite database file, closed on destruction.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/storage/detail/SqliteStatement.h"

struct sqlite3;

namespace engine::storage {

class SqliteDatabase {
 public:
  // Opens (creating when missing) the file; nothing on failure, with the reason in `error`.
  static std::unique_ptr<SqliteDatabase> Open(const std::filesystem::path& file,
                                              std::string& error);
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;
  ~SqliteDatabase();

  bool Execute(std::string_view sql, std::string& error);  // statements without parameters
  SqliteStatement Prepare(std::string_view sql) { return SqliteStatement(db, sql); }
  bool InTransaction() const;

 private:
  explicit SqliteDatabase(sqlite3* db) : db(db) {}
  sqlite3* db;
};

}  // namespace engine::storage
