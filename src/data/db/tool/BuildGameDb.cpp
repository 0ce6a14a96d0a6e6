// Builds the shipped game database from text:
//   zintar_build_game_db <output.db> <schema.sql> [<table>.json ...]
// schema.sql creates every table with its fixed rows; each JSON file is an array
// of records for the table of its name, each record an object whose "id" names
// the row. The file is written beside the output and renamed into place.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Makes a name usable as an SQL identifier; table and column names cannot be bound as parameters.
std::string Quote(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// Accepts the three codes that mean success and throws on the rest with the handle's latest
// message, so call it before another SQLite call replaces that message.
void Check(sqlite3* db, int rc, const std::string& what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(what + ": " + sqlite3_errmsg(db));
}

bool TableExists(sqlite3* db, const std::string& table) {
    sqlite3_stmt* stmt = nullptr;
    Check(db, sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", -1, &stmt, nullptr),
          "prepare");
    sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
}

void LoadRows(sqlite3* db, const fs::path& file) {
    // The file name without directory and extension picks the table: data/item.json loads "item",
    // whose columns must be "item_id" and "item_data".
    const std::string table = file.stem().string();
    if (!TableExists(db, table)) throw std::runtime_error(file.string() + ": no table " + table + " in the schema");
    auto rows = nlohmann::json::parse(ReadText(file));
    if (!rows.is_array()) throw std::runtime_error(file.string() + ": expected an array of records");
    const std::string sql = "INSERT INTO " + Quote(table) + " (" + Quote(table + "_id") + ", " + Quote(table + "_data") +
                            ") VALUES (?, ?)";
    sqlite3_stmt* stmt = nullptr;
    Check(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), file.string());
    int index = 0;
    for (const auto& row : rows) {
        if (!row.is_object() || !row.contains("id") || !row["id"].is_string()) {
            // Finalized before the throw, because sqlite3_close in main refuses to close a
            // connection that still has statements.
            sqlite3_finalize(stmt);
            throw std::runtime_error(file.string() + ": record " + std::to_string(index) + " has no text \"id\"");
        }
        const std::string id = row["id"].get<std::string>();
        // The whole record is stored, "id" included, so the id appears in both columns.
        const std::string data = row.dump();
        sqlite3_bind_text(stmt, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, data.c_str(), -1, SQLITE_TRANSIENT);
        int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) {
            std::string message = sqlite3_errmsg(db);
            sqlite3_finalize(stmt);
            throw std::runtime_error(file.string() + ": " + message);
        }
        // Reset lets the same prepared insert run again; the next pass overwrites both bindings.
        sqlite3_reset(stmt);
        ++index;
    }
    sqlite3_finalize(stmt);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: " << argv[0] << " <output.db> <schema.sql> [<table>.json ...]\n";
        return 2;
    }
    const fs::path output = argv[1];
    // Work goes to a sibling file, game.db.part for game.db, so the rename stays within one
    // directory and a failed load leaves an existing output untouched.
    const fs::path partial = output.string() + ".part";
    sqlite3* db = nullptr;
    try {
        fs::create_directories(output.parent_path());
        // A leftover from an interrupted run could already hold tables and clash with the schema;
        // removing a missing file is no error.
        fs::remove(partial);
        if (sqlite3_open_v2(partial.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot create " + partial.string());
        char* error = nullptr;
        // The transaction opened here spans the schema and every LoadRows call until COMMIT, so
        // the schema text must not begin or end one itself.
        const std::string schema = "BEGIN;\n" + ReadText(argv[2]) + "\n";
        if (sqlite3_exec(db, schema.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error(std::string(argv[2]) + ": " + message);
        }
        for (int i = 3; i < argc; ++i) LoadRows(db, argv[i]);
        Check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), "commit");
        sqlite3_close(db);
        // Cleared so that the handler does not close the handle a second time if the rename
        // throws.
        db = nullptr;
        fs::rename(partial, output);
    } catch (const std::exception& e) {
        if (db) sqlite3_close(db);
        std::error_code ec;
        // This overload reports failure through ec instead of throwing, so the original error
        // still gets printed.
        fs::remove(partial, ec);
        std::cerr << "zintar_build_game_db: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
