#pragma once
// The game server's thin layer over SQLite: one connection, prepared
// statements kept by their text, transactions that roll back unless
// committed. Every failure throws SqliteError with SQLite's message; the
// connection is not thread-safe (the server serialises its use).
#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace zintar::gameserver {

struct SqliteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}

    Statement& Bind(int index, const std::string& value);
    Statement& Bind(int index, int64_t value);
    Statement& BindNull(int index);
    // Steps once: true while a row is there.
    bool Step();
    // Steps to the end (for writes).
    void Run();
    int64_t Int(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;
    void Reset();

private:
    sqlite3* db_;
    sqlite3_stmt* statement_;
};

class Database {
public:
    // Opens or creates the file, made the owner's only (0600) with its journal files; WAL journal, NORMAL synchronous (a commit is safe
    // from a crash of this process, an fsync per checkpoint, not per commit).
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Execute(const std::string& sql);
    // A prepared statement for this text, reset and with its bindings cleared.
    Statement& Prepare(const std::string& sql);
    int64_t LastInsertId() const { return sqlite3_last_insert_rowid(db_); }
    int Changes() const { return sqlite3_changes(db_); }

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, std::pair<sqlite3_stmt*, std::unique_ptr<Statement>>> statements_;
};

// BEGIN IMMEDIATE on construction; ROLLBACK on destruction unless Commit() ran.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    void Commit();

private:
    Database& db_;
    bool done_ = false;
};

}  // namespace zintar::gameserver
