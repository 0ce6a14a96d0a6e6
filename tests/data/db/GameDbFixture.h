/*
 * Gives database tests a fixture and short SQL helpers. SetUp finds the built game.db while the
 * default streaming path is in force, copies it to a per-test folder and only then redirects
 * StreamingAssets there; TearDown undoes the global overrides. Start opens a GameDB on those
 * files, while Sql, Column and Scalar reach a file through a connection of their own that closes
 * when the call returns.
 */
#pragma once
// Every test gets its own copy of the shipped database (built from content/db
// by the build) in a temporary streaming-assets folder, and the persistent data
// folder of the test main, so installs and upgrades run on real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "data/db/GameDB.h"
#include "data/db/Sqlite.h"
#include "foundation/logging/IConfigurationSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/StreamingAssets.h"

namespace zintar::testing {

// Serves fixed documents by id.
class FixedConfigurationSource final : public Zintar::IConfigurationSource {
public:
    explicit FixedConfigurationSource(nlohmann::json documents) : documents_(std::move(documents)) {}
    // Returns a copy, so callers cannot alter documents_. An unknown id gives nullopt, not a null
    // JSON value.
    std::optional<nlohmann::json> GetConfiguration(std::string_view id) override {
        auto it = documents_.find(std::string(id));
        if (it == documents_.end()) return std::nullopt;
        return *it;
    }

private:
    nlohmann::json documents_;
};

class GameDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::StreamingAssets::ResetForTests();
        Zintar::ConfigurationSource::ResetForTests();
        // Read before SetPath below; afterwards Path() would name the still empty temporary
        // folder.
        const auto built = engine::StreamingAssets::Path() / "DB" / "game.db";
        // A failure here leaves SetUp with streaming_ still null. The test body is then skipped,
        // but TearDown still runs and so must not use streaming_.
        ASSERT_TRUE(std::filesystem::exists(built)) << "the build writes the shipped database to " << built;
        streaming_ = std::make_unique<TempDir>("zintar-streaming");
        std::filesystem::create_directories(streaming_->path() / "DB");
        std::filesystem::copy_file(built, Shipped());
        engine::StreamingAssets::SetPath(streaming_->path());
    }
    void TearDown() override {
        engine::StreamingAssets::ResetForTests();
        Zintar::ConfigurationSource::ResetForTests();
    }

    std::filesystem::path Shipped() const { return streaming_->path() / "DB" / "game.db"; }
    static std::filesystem::path LocalDir() { return engine::Application::persistentDataPath() / "DB"; }
    static std::filesystem::path Local() { return LocalDir() / "game.db"; }

    static void Sql(const std::filesystem::path& file, const std::string& sql) {
        Zintar::SqliteConnection connection(file, Zintar::SqliteConnection::Mode::ReadWrite, 1000);
        connection.Execute(sql);
    }
    // Returns the first column of each row as text, so numbers come back as strings.
    static std::vector<std::string> Column(const std::filesystem::path& file, const std::string& sql,
                                           const std::vector<Zintar::SqlValue>& params = {}) {
        Zintar::SqliteConnection connection(file, Zintar::SqliteConnection::Mode::ReadOnly, 1000);
        Zintar::SqliteStatement statement(connection, sql);
        statement.BindAll(params);
        std::vector<std::string> values;
        while (statement.Step()) values.push_back(statement.ColumnText(0));
        return values;
    }
    static std::string Scalar(const std::filesystem::path& file, const std::string& sql,
                              const std::vector<Zintar::SqlValue>& params = {}) {
        auto values = Column(file, sql, params);
        return values.empty() ? std::string("<none>") : values.front();
    }
    static int StateSync(const std::string& stateId) {
        return std::stoi(Scalar(Local(), "SELECT state_sync FROM state WHERE state_id = ?", {stateId}));
    }
    // There is no WHERE clause: every row of db_version gets the version.
    static void SetVersion(const std::filesystem::path& file, int version) {
        Sql(file, "UPDATE db_version SET db_version_version = " + std::to_string(version));
    }
    static void UseDatabaseConfig(nlohmann::json database) {
        Zintar::ConfigurationSource::Install(
            std::make_shared<FixedConfigurationSource>(nlohmann::json{{"database", std::move(database)}}));
    }

    // A started database on the per-test files.
    static std::unique_ptr<Zintar::GameDB> Start(Zintar::GameDB::Dependencies deps = {}) {
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value; a failed InitDB still hands the object back.
        auto db = std::make_unique<Zintar::GameDB>(std::move(deps));
        EXPECT_TRUE(db->InitDB());
        return db;
    }

    std::unique_ptr<TempDir> streaming_;
};

}  // namespace zintar::testing
