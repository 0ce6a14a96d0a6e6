#pragma once
// A small RAII layer over the SQLite 3 C API: a connection, a prepared
// statement with bound parameters, and the error that carries SQLite's result
// code. Values only ever enter statements as bound parameters; names of tables
// enter SQL text only through QuoteIdentifier after they were checked.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Zintar {

class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message);
    // SQLite's primary result code (SQLITE_BUSY, SQLITE_NOTADB, ...).
    int Code() const { return code_; }
    // Another connection holds a conflicting lock (busy or locked).
    bool IsLockConflict() const;
    // The file is not a database or is damaged.
    bool IsDamagedFile() const;

private:
    int code_;
};

using SqlValue = std::variant<std::int64_t, std::string>;

class SqliteConnection {
public:
    enum class Mode { ReadOnly, ReadWrite, ReadWriteCreate };

    // Opens the file; never creates it unless the mode says so. Throws SqliteError.
    SqliteConnection(const std::filesystem::path& path, Mode mode, int busyTimeoutMs);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs SQL text without parameters (one or several statements).
    void Execute(const std::string& sql);
    // Runs one statement with bound parameters; returns the rows it changed.
    int Run(const std::string& sql, const std::vector<SqlValue>& params = {});
    sqlite3* Handle() const { return db_; }
    [[noreturn]] void Fail(int code) const;

private:
    sqlite3* db_ = nullptr;
};

class SqliteStatement {
public:
    SqliteStatement(SqliteConnection& connection, const std::string& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters are numbered from 1, as in SQLite.
    SqliteStatement& Bind(int index, const SqlValue& value);
    SqliteStatement& BindAll(const std::vector<SqlValue>& values);
    // True while a row is available. Throws SqliteError.
    bool Step();
    std::string ColumnText(int column) const;
    std::int64_t ColumnInt(int column) const;
    bool ColumnIsNull(int column) const;

private:
    SqliteConnection& connection_;
    sqlite3_stmt* stmt_ = nullptr;
};

// "name" with embedded quotes doubled: a safe identifier in SQL text.
std::string QuoteIdentifier(std::string_view name);

}  // namespace Zintar
