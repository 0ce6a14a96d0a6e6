/*
 * Runs SQL over one SQLite connection and turns failed calls into SqliteError. Database opens the
 * file and hands out cached statements. The caller binds values, then either calls Run for a write
 * or loops on Step and reads columns while it returns true. Preparing the same text again yields
 * the same Statement object, so one use of a text must end before the next begins. Transaction
 * brackets such calls on the same connection.
 */
#include "game-server/server/Sqlite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zintar::gameserver {
namespace {

// Must follow the failed call directly, since sqlite3_errmsg describes the connection's latest
// call.
void Check(sqlite3* db, int code, const char* what) {
    if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE)
        throw SqliteError(std::string(what) + ": " + sqlite3_errmsg(db));
}

}  // namespace

// Parameter indexes start at 1, whereas the column indexes of Int, Text and IsNull start at 0.
Statement& Statement::Bind(int index, const std::string& value) {
    Check(db_, sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT),
          "bind");
    return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
    Check(db_, sqlite3_bind_int64(statement_, index, value), "bind");
    return *this;
}

Statement& Statement::BindNull(int index) {
    Check(db_, sqlite3_bind_null(statement_, index), "bind");
    return *this;
}

bool Statement::Step() {
    int code = sqlite3_step(statement_);
    Check(db_, code, "step");
    return code == SQLITE_ROW;
}

void Statement::Run() {
    while (Step()) {
    }
    Reset();
}

int64_t Statement::Int(int column) const { return sqlite3_column_int64(statement_, column); }

std::string Statement::Text(int column) const {
    // The text is fetched before its length: this call may convert the value, and
    // sqlite3_column_bytes then counts the converted UTF-8 bytes.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

bool Statement::IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

void Statement::Reset() {
    sqlite3_reset(statement_);
    // sqlite3_reset keeps bound values, so they are cleared separately; a parameter not bound
    // again is then NULL.
    sqlite3_clear_bindings(statement_);
}

Database::Database(const std::string& path) {
    // The owner's only, the file and its journal files (SQLite gives those the file's mode,
    // but ones left from before keep theirs).
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        const bool owned = ::fchmod(fd, 0600) == 0;
        // Saved because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (!owned) throw SqliteError("cannot make " + path + " the owner's only: " + std::strerror(error));
    }
    for (const char* suffix : {"-wal", "-shm"})
        if (::chmod((path + suffix).c_str(), 0600) != 0 && errno != ENOENT)
            throw SqliteError("cannot make " + path + suffix + " the owner's only: " + std::strerror(errno));
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still leaves a handle, which owns the message: copy first, then
        // close.
        std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw SqliteError("cannot open " + path + ": " + reason);
    }
    sqlite3_busy_timeout(db_, 5000);
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA synchronous=NORMAL");
}

Database::~Database() {
    // Statements go first, as sqlite3_close refuses a connection that still has any.
    for (auto& [sql, entry] : statements_) sqlite3_finalize(entry.first);
    sqlite3_close(db_);
}

void Database::Execute(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string reason = error ? error : "unknown error";
        sqlite3_free(error);
        throw SqliteError(reason);
    }
}

Statement& Database::Prepare(const std::string& sql) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) {
        found->second.second->Reset();
        return *found->second.second;
    }
    sqlite3_stmt* statement = nullptr;
    Check(db_, sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), "prepare");
    auto& entry = statements_[sql];
    entry.first = statement;
    entry.second = std::make_unique<Statement>(db_, statement);
    return *entry.second;
}

// IMMEDIATE takes the write lock at once, so contention shows here and not at a later write.
Transaction::Transaction(Database& db) : db_(db) { db_.Execute("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
    if (!done_) {
        try {
            db_.Execute("ROLLBACK");
        } catch (...) {
        }
    }
}

void Transaction::Commit() {
    db_.Execute("COMMIT");
    // Reached only if COMMIT succeeded; otherwise the destructor still tries ROLLBACK and swallows
    // its failure, since a destructor must not throw.
    done_ = true;
}

}  // namespace zintar::gameserver
