/*
 * Turns SQLite result codes into exceptions and ties handles to object lifetimes. A statement is
 * prepared on an open connection, gets its parameters, is stepped until no row is left and is
 * finalized by its destructor; Run does all of this in one call. Failures in preparing, binding
 * and stepping go through the connection's Fail, which reads the error text from the handle. A
 * statement keeps a reference to its connection, so the connection object must outlive it.
 */
#include "data/db/Sqlite.h"

#include <sqlite3.h>

namespace Zintar {

// Keeps the low byte, which is the primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff gives
// 5, SQLITE_BUSY, so the tests below match extended codes too.
SqliteError::SqliteError(int code, const std::string& message) : std::runtime_error(message), code_(code & 0xff) {}

bool SqliteError::IsLockConflict() const { return code_ == SQLITE_BUSY || code_ == SQLITE_LOCKED; }

bool SqliteError::IsDamagedFile() const { return code_ == SQLITE_NOTADB || code_ == SQLITE_CORRUPT; }

SqliteConnection::SqliteConnection(const std::filesystem::path& path, Mode mode, int busyTimeoutMs) {
    int flags = SQLITE_OPEN_FULLMUTEX;
    switch (mode) {
        case Mode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
        case Mode::ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
        case Mode::ReadWriteCreate: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    }
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        // SQLite may hand back a handle even when opening fails, and the destructor does not run
        // after a throwing constructor, so it is closed here, once its message has been copied.
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError(rc, message + " (" + path.string() + ")");
    }
    sqlite3_extended_result_codes(db_, 0);
    if (busyTimeoutMs > 0) sqlite3_busy_timeout(db_, busyTimeoutMs);
}

SqliteConnection::~SqliteConnection() {
    if (db_) sqlite3_close_v2(db_);
}

void SqliteConnection::Fail(int code) const { throw SqliteError(code, sqlite3_errmsg(db_)); }

void SqliteConnection::Execute(const std::string& sql) {
    char* error = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw SqliteError(rc, message);
    }
}

int SqliteConnection::Run(const std::string& sql, const std::vector<SqlValue>& params) {
    SqliteStatement statement(*this, sql);
    statement.BindAll(params);
    while (statement.Step()) {
    }
    return sqlite3_changes(db_);
}

SqliteStatement::SqliteStatement(SqliteConnection& connection, const std::string& sql) : connection_(connection) {
    int rc = sqlite3_prepare_v2(connection_.Handle(), sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) connection_.Fail(rc);
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

SqliteStatement& SqliteStatement::Bind(int index, const SqlValue& value) {
    int rc = std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::int64_t>) {
                return sqlite3_bind_int64(stmt_, index, v);
            } else {
                // SQLITE_TRANSIENT makes SQLite copy the text, so the value may go away before the
                // step.
                return sqlite3_bind_text(stmt_, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
            }
        },
        value);
    if (rc != SQLITE_OK) connection_.Fail(rc);
    return *this;
}

SqliteStatement& SqliteStatement::BindAll(const std::vector<SqlValue>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) Bind(static_cast<int>(i) + 1, values[i]);
    return *this;
}

bool SqliteStatement::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    connection_.Fail(rc);
}

std::string SqliteStatement::ColumnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!text) return {};
    // The byte count is asked for after the text, since fetching the text may convert the value,
    // for example a number, and the count must fit the converted form.
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::int64_t SqliteStatement::ColumnInt(int column) const { return sqlite3_column_int64(stmt_, column); }

bool SqliteStatement::ColumnIsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

std::string QuoteIdentifier(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
        // Doubling keeps a quote inside the name: a"b becomes "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

}  // namespace Zintar
