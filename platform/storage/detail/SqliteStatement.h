#pragma once
// One prepared SQLite statement. Values are always bound as parameters, so keys and texts from
// anywhere can never change the SQL that runs.

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::storage {

class SqliteStatement {
 public:
  SqliteStatement() = default;
  SqliteStatement(sqlite3* db, std::string_view sql);  // check Valid() / Error() afterwards
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  ~SqliteStatement();

  bool Valid() const { return statement != nullptr; }
  const std::string& Error() const { return error; }  // last failure, empty when none

  // Parameters count from 1, as in SQL. Each returns false (and keeps the error) on failure.
  bool BindText(int index, std::string_view text);
  bool BindInt64(int index, int64_t value);
  bool BindDouble(int index, double value);

  enum class StepResult { Row, Done, Failed };
  StepResult Step();
  bool Run();  // steps to the end, for statements without rows; resets for the next use

  // Columns count from 0 and read the current row.
  bool ColumnIsNull(int column) const;
  int64_t ColumnInt64(int column) const;
  double ColumnDouble(int column) const;
  std::string ColumnText(int column) const;  // every byte, embedded NULs included

  void Reset();  // ready to bind and step again

 private:
  bool Check(int code);

  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  std::string error;
};

}  // namespace engine::storage
