#pragma once
// A started game database whose catalogue tables hold only the rows a test
// writes (the shipped rows are removed first), written as JSON text exactly
// as the build and the model sync store them.
#include <string>

#include <nlohmann/json.hpp>

#include "../../data/models/ModelFixture.h"
#include "data/db/Sqlite.h"

namespace zintar::testing {

class CatalogueTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        for (const char* table : {"item_config", "iap_config", "category_config", "collectible_config", "rank_config",
                                  "item_group_config"})
            Sql(Local(), std::string("DELETE FROM ") + table);
    }

    // Appends rows in order; each row's text is the given JSON (or raw text).
    static void Rows(const std::string& table, const nlohmann::json& rows) {
        for (const auto& row : rows) RawRow(table, row.value("id", std::string()), row.dump());
    }
    static void RawRow(const std::string& table, const std::string& id, const std::string& text) {
        Zintar::SqliteConnection connection(Local(), Zintar::SqliteConnection::Mode::ReadWrite, 1000);
        Zintar::SqliteStatement statement(connection, "INSERT INTO " + Zintar::QuoteIdentifier(table) +
                                                          " VALUES (?, ?)");
        statement.BindAll({id, text});
        statement.Step();
    }
};

}  // namespace zintar::testing
