/*
 * Owns one sqlite3_stmt and turns SQLite result codes into bools or a StepResult, keeping the
 * message of the last failure in error. The usual path is construct, check Valid(), bind, then
 * Run() for writes or repeated Step() with Column reads for queries. The connection is borrowed,
 * so it must outlive the statement's use.
 */
#include "platform/storage/detail/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace engine::storage {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db(db) {
  if (!db) {
    error = "no database";
    return;
  }
  // The length is passed, so sql needs no terminating NUL. The null last argument discards the
  // tail: only the first statement in the text is compiled.
  const int code =
      sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
  if (code != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    statement = nullptr;
  }
}

// The source is left with null pointers, so its destructor finalizes nothing and Valid() turns
// false.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db(std::exchange(other.db, nullptr)),
      statement(std::exchange(other.statement, nullptr)),
      error(std::move(other.error)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    // Release the statement held so far before taking over the other; finalizing null does
    // nothing, so an empty target is fine.
    sqlite3_finalize(statement);
    db = std::exchange(other.db, nullptr);
    statement = std::exchange(other.statement, nullptr);
    error = std::move(other.error);
  }
  return *this;
}

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(statement);
}

bool SqliteStatement::Check(int code) {
  if (code == SQLITE_OK) return true;
  // Copied at once, because the next call on the same connection can replace SQLite's message.
  error = sqlite3_errmsg(db);
  return false;
}

bool SqliteStatement::BindText(int index, std::string_view text) {
  // SQLITE_TRANSIENT: the caller's buffer may not outlive the step.
  return Check(sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                   SQLITE_UTF8));
}

bool SqliteStatement::BindInt64(int index, int64_t value) {
  return Check(sqlite3_bind_int64(statement, index, value));
}

bool SqliteStatement::BindDouble(int index, double value) {
  return Check(sqlite3_bind_double(statement, index, value));
}

SqliteStatement::StepResult SqliteStatement::Step() {
  const int code = sqlite3_step(statement);
  if (code == SQLITE_ROW) return StepResult::Row;
  if (code == SQLITE_DONE) return StepResult::Done;
  error = sqlite3_errmsg(db);
  return StepResult::Failed;
}

bool SqliteStatement::Run() {
  StepResult result;
  // Rows are discarded; stepping on to Done ensures that the statement has finished its work.
  while ((result = Step()) == StepResult::Row) {
  }
  Reset();
  return result == StepResult::Done;
}

// Ask this before reading the column as another type: ColumnDouble gives 0 for NULL, and SQLite
// leaves the reported type undefined after a conversion.
bool SqliteStatement::ColumnIsNull(int column) const {
  return sqlite3_column_type(statement, column) == SQLITE_NULL;
}

int64_t SqliteStatement::ColumnInt64(int column) const {
  return sqlite3_column_int64(statement, column);
}

double SqliteStatement::ColumnDouble(int column) const {
  return sqlite3_column_double(statement, column);
}

std::string SqliteStatement::ColumnText(int column) const {
  const auto* text = sqlite3_column_text(statement, column);
  const int bytes = sqlite3_column_bytes(statement, column);  // after the text, as SQLite asks
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes));
}

void SqliteStatement::Reset() {
  sqlite3_reset(statement);
  // sqlite3_reset keeps the bound values, so clear them too; a parameter left unbound next time is
  // then NULL instead of the old value.
  sqlite3_clear_bindings(statement);
}

}  // namespace engine::storage
