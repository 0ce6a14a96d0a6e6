/*
 * Turns the sync server's JSON replies into checked rows and stamps, applies them to the game
 * database, and builds the JSON body for an upload. Reading works on text alone and hands back
 * either a filled reply or a reason; applying takes that reply and runs its writes inside
 * RunInTransaction. Helpers report failure by returning false and filling a shared reason string,
 * and the first failure ends the work. The names of written tables gather in a local and reach the
 * caller only once the transaction is kept. Wrapped rows are undone during reading, so applying
 * sees plain JSON text.
 */
#include "server/sync/SyncPayloads.h"

#include <cctype>
#include <charconv>
#include <limits>

#include "data/models/StateRowReaders.h"
#include "platform/engine/Debug.h"
#include "platform/engine/OutsideJson.h"

namespace Zintar {

namespace {

using json = nlohmann::json;

// Debug::Log gets a callable, but the message itself is already built by the caller, so long row
// texts go through Cut first.
void Log(const std::string& message) {
    engine::Debug::Log([&] { return "ModelSync: " + message; });
}

// Fit for log text only: the length counts bytes, so a cut can fall inside a multi-byte UTF-8
// character.
std::string Cut(const std::string& text, std::size_t length = 200) {
    return text.size() <= length ? text : text.substr(0, length);
}

// A reply member that is stored as text: a string, or a number in its decimal form.
bool ReadText(const json& reply, const char* key, std::optional<std::string>& out, std::string& reason) {
    // Absent and null both succeed and leave the target as it was, so SaveStamps later skips that
    // stamp and the stored one stays.
    auto it = reply.find(key);
    if (it == reply.end() || it->is_null()) return true;
    if (it->is_string()) {
        out = it->get<std::string>();
        return true;
    }
    // The number 1700 becomes the text "1700"; a fraction such as 1.5, a boolean, an array or an
    // object falls through to the refusal.
    if (it->is_number_integer()) {
        out = it->dump();
        return true;
    }
    reason = std::string("\"") + key + "\" is neither text nor a whole number";
    return false;
}

bool ReadMaxProgress(const json& reply, std::optional<long long>& out, std::string& reason) {
    auto it = reply.find("maxProgress");
    if (it == reply.end() || it->is_null()) return true;
    // The library counts unsigned values as integers too. They are bounded before the conversion
    // to long long, because 18446744073709551615 would turn into -1 there and pass the range check
    // below.
    if (it->is_number_integer() && !(it->is_number_unsigned() &&
                                     it->get<unsigned long long>() >
                                         static_cast<unsigned long long>(std::numeric_limits<int>::max()))) {
        const long long value = it->get<long long>();
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
            out = value;
            return true;
        }
    }
    reason = "\"maxProgress\" is not a 32-bit whole number";
    return false;
}

// The chain stops at the first bad member, so the reason names that one. withConfig tells the two
// replies apart: a download (true) gives lastConfigUpdate, an upload reply (false) gives
// serverTime instead. SaveStamps does not store serverTime; it stays in the reply for the caller.
bool ReadStamps(const json& reply, SyncStamps& stamps, bool withConfig, std::string& reason) {
    return ReadText(reply, "lastStateUpdate", stamps.lastStateUpdate, reason) &&
           (!withConfig || ReadText(reply, "lastConfigUpdate", stamps.lastConfigUpdate, reason)) &&
           ReadText(reply, "lastSharedStateUpdate", stamps.lastSharedStateUpdate, reason) &&
           ReadText(reply, "createdDate", stamps.createdDate, reason) && ReadMaxProgress(reply, stamps.maxProgress, reason) &&
           (withConfig || ReadText(reply, "serverTime", stamps.serverTime, reason));
}

// An id of 7 and an id of "7" give the same text, so both address the same row. A missing or null
// id, or a fraction, gives none, and ReadTables then refuses the reply.
std::optional<std::string> IdText(const json& row) {
    auto it = row.find("id");
    if (it == row.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return it->dump();
    return std::nullopt;
}

// The tables of one rows object ("gameData", "sharedData", "listStateData").
bool ReadTables(const json& reply, const char* member, bool unwrap, std::vector<SyncRow>& rows,
                std::vector<std::string>& nullTables, std::string& reason) {
    // Rows are appended, so two members can be gathered into one vector by two calls. On failure
    // the vectors may be partly filled; the readers then return the reason and drop them.
    auto it = reply.find(member);
    if (it == reply.end() || it->is_null()) return true;
    if (!it->is_object()) {
        reason = std::string("\"") + member + "\" is not an object";
        return false;
    }
    // This json type keeps object members sorted by name, so tables come in name order whatever
    // their order in the text, while the rows of a table keep their array order. Rows of one table
    // therefore stand together.
    for (const auto& [table, value] : it->items()) {
        if (value.is_null()) {
            nullTables.push_back(table);
            continue;
        }
        if (!value.is_array()) {
            reason = std::string("\"") + member + "\" table " + table + " is not an array of rows";
            return false;
        }
        for (const auto& row : value) {
            if (!row.is_object()) {
                reason = std::string("a row of ") + table + " is not an object";
                return false;
            }
            // The id comes from the outer row, before any unwrapping: a wrapper needs its "id"
            // beside "data", and an id inside the wrapped record is not looked at.
            auto id = IdText(row);
            if (!id) {
                reason = std::string("a row of ") + table + " has no \"id\" text or number";
                return false;
            }
            // Without unwrap a row is kept as received, even when it has the shape of a wrapper.
            if (unwrap) {
                auto record = PostReceive(row);
                if (!record) {
                    reason = "row " + *id + " of " + table + " is a wrapper whose \"data\" is not base64 of JSON";
                    return false;
                }
                rows.push_back({table, *id, engine::OutsideJson::Dump(*record)});
            } else {
                rows.push_back({table, *id, engine::OutsideJson::Dump(row)});
            }
        }
    }
    return true;
}

// A reply such as [] is valid JSON but is refused here, so the readers can look up members by name
// without checking the type again.
std::optional<json> ParseObject(const std::string& text, std::string& reason) {
    std::string error;
    auto parsed = engine::OutsideJson::TryParse(text, &error);
    if (!parsed) {
        reason = "the reply is not JSON: " + error;
        return std::nullopt;
    }
    if (!parsed->is_object()) {
        reason = "the reply is not a JSON object";
        return std::nullopt;
    }
    return parsed;
}

// The whole text must be one number: "-12" gives -12, while "", " 12", "+12", "12a" and a value
// too large for long long give none. The end check is what refuses "12a", since from_chars stops
// quietly at the first foreign character.
std::optional<long long> ParseWhole(const std::string& text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Each present stamp; the download's "maxProgress" only when higher than the stored one.
bool SaveStamps(IGameDB& db, const SyncStamps& stamps, bool maxProgressWhenHigher, std::string& reason) {
    // A stamp the reply lacks counts as saved. Stamps written before a failing one are not undone
    // here; that is left to the transaction around the call.
    auto save = [&](const char* key, const std::optional<std::string>& value) {
        if (!value) return true;
        Log(std::string("Got ") + key + ":" + *value);
        if (db.SaveSyncInfo(key, *value)) return true;
        reason = std::string("the sync information \"") + key + "\" could not be stored";
        return false;
    };
    if (!save("lastStateUpdate", stamps.lastStateUpdate) || !save("lastConfigUpdate", stamps.lastConfigUpdate) ||
        !save("lastSharedStateUpdate", stamps.lastSharedStateUpdate) || !save("createdDate", stamps.createdDate))
        return false;
    if (!stamps.maxProgress) return true;
    const std::string text = std::to_string(*stamps.maxProgress);
    if (maxProgressWhenHigher) {
        Log("ModelSync - got MaxProgress:" + text);
        // The stored value is read only when the reply has a maxProgress, so an unreadable stored
        // value does not hinder other replies. With "40" stored, 41 is saved, while 40 or 39 is
        // ignored and still counts as success.
        const auto stored = ParseWhole(db.LoadSyncInfo("maxProgress"));
        if (!stored) {
            reason = "the stored \"maxProgress\" is not a number";
            return false;
        }
        if (*stamps.maxProgress <= *stored) {
            Log("ModelSync - got a lower remote maxProgress, ignoring it");
            return true;
        }
    } else {
        Log("Got MaxProgress:" + text);
    }
    return save("maxProgress", text);
}

// Whether the row reads as its model's record; else the refusal is logged.
bool Readable(const std::string& name, const std::string& json, const std::string& what) {
    // False means that this one row is passed over, not that the reply fails: the callers go on
    // with the next row and do not list the name.
    std::string why;
    if (StateRowReaders::Reads(name, json, why)) return true;
    engine::Debug::LogError("ModelSync: " + what + " does not read (" + Cut(why) +
                            "); it is refused and the stored row is kept: " + Cut(json));
    return false;
}

void LogKeptLocal(const std::string& what) {
    Log(what + " holds a change not yet uploaded; the device's change is kept and goes with the next upload");
}

// False (with the reason) only when a write failed.
bool SaveShared(IGameDB& db, const std::vector<SyncRow>& rows, std::vector<std::string>& names, LocalChanges local,
                std::string& reason) {
    // Announces a table once per run of its rows. A table found in both "sharedData" and
    // "listStateData" can be announced twice.
    std::string announced;
    for (const auto& row : rows) {
        if (row.table != announced) {
            announced = row.table;
            Log("Got sharedItem updates for sharedItem: " + row.table);
        }
        Log("Saving sharedItem: table=" + row.table + " id=" + row.id + " data=" + Cut(row.json));
        if (!Readable(row.table, row.json, "the downloaded shared row " + row.id + " of " + row.table)) continue;
        // When the server's rows replace local ones, the row is saved directly, without the check
        // for unconfirmed changes that TakeDownloadedShared reports on.
        if (local == LocalChanges::Replaced) {
            db.SaveSharedState(row.table, row.id, row.json);
            names.push_back(row.table);
            continue;
        }
        // Skipped is listed like Written, so a listed name does not prove that a row changed.
        // KeptLocal is not listed, as the stored row stays, and the loop goes on; Failed alone
        // ends it and so gives up the whole reply.
        switch (db.TakeDownloadedShared(row.table, row.id, row.json)) {
            case IGameDB::DownloadedRow::Written:
            case IGameDB::DownloadedRow::Skipped: names.push_back(row.table); break;
            case IGameDB::DownloadedRow::KeptLocal: LogKeptLocal("the shared row " + row.id + " of " + row.table); break;
            case IGameDB::DownloadedRow::Failed:
                reason = "the shared row " + row.id + " of " + row.table + " could not be stored";
                return false;
        }
    }
    return true;
}

// Follows the same rules as SaveShared, but a state is addressed by its name alone, since its row
// carries an empty id.
bool SaveStates(IGameDB& db, const std::vector<SyncRow>& rows, std::vector<std::string>& names, LocalChanges local,
                std::string& reason) {
    for (const auto& row : rows) {
        if (!Readable(row.table, row.json, "the downloaded player state " + row.table)) continue;
        if (local == LocalChanges::Replaced) {
            db.SyncState(row.table, row.json);
            names.push_back(row.table);
            continue;
        }
        switch (db.TakeDownloadedState(row.table, row.json)) {
            case IGameDB::DownloadedRow::Written:
            case IGameDB::DownloadedRow::Skipped: names.push_back(row.table); break;
            case IGameDB::DownloadedRow::KeptLocal: LogKeptLocal("the player state " + row.table); break;
            case IGameDB::DownloadedRow::Failed:
                reason = "the player state " + row.table + " could not be stored";
                return false;
        }
    }
    return true;
}

void LogNullTables(const std::vector<std::string>& tables) {
    for (const auto& table : tables)
        engine::Debug::LogWarning("ModelSync: the reply gives no rows (null) for " + table + "; skipped");
}

}  // namespace

// Both results travel in one variant: returning the string gives the refusal, returning the struct
// gives the reply. The struct is local until the end, so a half-read reply never reaches the
// caller.
ReadResult<DownloadReply> ReadDownloadReply(const std::string& text) {
    std::string reason;
    auto reply = ParseObject(text, reason);
    if (!reply) return reason;
    DownloadReply result;
    if (!ReadStamps(*reply, result.stamps, true, reason)) return reason;
    // Config rows are the ones unwrapped here. The two shared members go into one vector, so when
    // both hold the same table and id, the "listStateData" row is applied later.
    if (!ReadTables(*reply, "gameData", true, result.configRows, result.nullTables, reason)) return reason;
    if (!ReadTables(*reply, "sharedData", false, result.sharedRows, result.nullTables, reason)) return reason;
    if (!ReadTables(*reply, "listStateData", false, result.sharedRows, result.nullTables, reason)) return reason;
    if (auto it = reply->find("playerData"); it != reply->end() && !it->is_null()) {
        if (!it->is_object()) return std::string("\"playerData\" is not an object");
        for (const auto& [state, row] : it->items()) {
            if (row.is_null()) {
                result.nullTables.push_back(state);
                continue;
            }
            if (!row.is_object()) return "the player state " + state + " is not an object";
            // A player state needs no id, as the member name identifies it, but it may be wrapped
            // like a config row.
            auto record = PostReceive(row);
            if (!record) return "the player state " + state + " is a wrapper whose \"data\" is not base64 of JSON";
            std::string data = engine::OutsideJson::Dump(*record);
            // Comparing the text after unwrapping catches both a bare {} and a wrapper around {}.
            // Such a state makes no row, so the stored state is left alone.
            if (data != "{}") result.stateRows.push_back({state, "", std::move(data)});
        }
    }
    // Absent or null leaves the flag false, while 1 or "true" refuses the reply. ApplyDownload
    // does not act on the flag; that is up to the caller.
    if (auto it = reply->find("runFullSync"); it != reply->end() && !it->is_null()) {
        if (!it->is_boolean()) return std::string("\"runFullSync\" is not true or false");
        result.runFullSync = it->get<bool>();
    }
    return result;
}

// Takes only stamps and "listStateData"; other members, such as "playerData", are ignored rather
// than refused.
ReadResult<UploadReply> ReadUploadReply(const std::string& text) {
    std::string reason;
    auto reply = ParseObject(text, reason);
    if (!reply) return reason;
    UploadReply result;
    if (!ReadStamps(*reply, result.stamps, false, reason)) return reason;
    if (!ReadTables(*reply, "listStateData", false, result.sharedRows, result.nullTables, reason)) return reason;
    return result;
}

bool ApplyDownload(IGameDB& db, const DownloadReply& reply, AppliedNames& names, std::string& reason,
                   LocalChanges local) {
    // Logged before the transaction, so these warnings appear even when nothing of the reply is
    // kept.
    LogNullTables(reply.nullTables);
    // Filled inside the transaction and moved to names only after it is kept; otherwise the caller
    // could signal reloads for rows that were undone.
    AppliedNames written;
    const bool kept = db.RunInTransaction([&] {
        std::string announced;
        for (const auto& row : reply.configRows) {
            if (row.table != announced) {
                announced = row.table;
                Log("Got config updates for config: " + row.table);
            }
            Log("Saving config: table=" + row.table + " id=" + row.id + " data=" + Cut(row.json));
            // Config rows pass neither the Readable check nor the check for local changes; those
            // are for shared rows and player states.
            db.SaveConfig(row.table, row.id, row.json);
            written.configs.push_back(row.table);
        }
        // The order matters: the stamps come last and are reached only when both row steps
        // succeed, so a stamp is not recorded for rows that failed to be stored.
        return SaveShared(db, reply.sharedRows, written.shared, local, reason) &&
               SaveStates(db, reply.stateRows, written.states, local, reason) &&
               SaveStamps(db, reply.stamps, true, reason);
    });
    if (!kept) {
        // The general text is used when no step gave a cause of its own. It relies on the caller
        // passing an empty reason, since an older text would be taken for this failure's cause.
        if (reason.empty()) reason = "the database refused a write; nothing of the reply was kept";
        return false;
    }
    names = std::move(written);
    return true;
}

bool ApplyUpload(IGameDB& db, const UploadReply& reply, const SyncUpdates& batch, AppliedNames& names,
                 std::string& reason) {
    LogNullTables(reply.nullTables);
    AppliedNames written;
    const bool kept = db.RunInTransaction([&] {
        // An upload reply has no switch mode, so unconfirmed local changes always win here.
        if (!SaveShared(db, reply.sharedRows, written.shared, LocalChanges::Kept, reason)) return false;
        if (!SaveStamps(db, reply.stamps, false, reason)) return false;
        // Marking comes after SaveShared, so while the reply's rows are written the batch still
        // counts as unconfirmed and keeps the device's changes; marked first, those rows could be
        // overwritten. Only a negative result is a failure: zero is accepted, as when no row of
        // the batch is InProgress any longer.
        if (db.SetSyncStatus(batch, SyncStatus::InProgress, SyncStatus::Updated) < 0) {
            reason = "the uploaded rows could not be marked Updated";
            return false;
        }
        return true;
    });
    if (!kept) {
        if (reason.empty()) reason = "the database refused a write; nothing of the reply was kept";
        return false;
    }
    names = std::move(written);
    return true;
}

std::string BuildUploadBody(SyncUpdates& batch, SyncUpdates& unsent) {
    // The ordered type keeps members as inserted. The plain json type would sort "listStateData"
    // before "playerData".
    nlohmann::ordered_json body;
    body["playerData"] = nlohmann::ordered_json::object();
    for (auto it = batch.playerData.begin(); it != batch.playerData.end();) {
        auto parsed = engine::OutsideJson::TryParse(it->second);
        if (!parsed) {
            // The entry is copied to unsent before it is erased, and the loop goes on from the
            // iterator erase returns, because the old one is no longer valid.
            unsent.playerData.insert(*it);
            it = batch.playerData.erase(it);
            continue;
        }
        // Dumping and parsing again carries the row into the ordered type. The fixed member order
        // covers the outer levels; inside a row the order is the one Dump gives.
        body["playerData"][it->first] = nlohmann::ordered_json::parse(engine::OutsideJson::Dump(*parsed));
        ++it;
    }
    nlohmann::ordered_json shared = nlohmann::ordered_json::object();
    for (auto& [table, rows] : batch.listStateData) {
        // Rows and ids are matched by position, so the id list is brought to the same length
        // first: three rows with two ids get an empty third id, and surplus ids are dropped. This
        // keeps ids[i] in range below.
        auto& ids = batch.listStateIds[table];
        ids.resize(rows.size());
        std::vector<std::string> keptRows;
        std::vector<std::string> keptIds;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            auto parsed = engine::OutsideJson::TryParse(rows[i]);
            // With three rows of which the second does not parse, rows one and three stay in the
            // batch with their ids, and row two moves to unsent with its own.
            if (!parsed) {
                unsent.listStateData[table].push_back(rows[i]);
                unsent.listStateIds[table].push_back(ids[i]);
                continue;
            }
            shared[table].push_back(nlohmann::ordered_json::parse(engine::OutsideJson::Dump(*parsed)));
            keptRows.push_back(std::move(rows[i]));
            keptIds.push_back(std::move(ids[i]));
        }
        rows = std::move(keptRows);
        ids = std::move(keptIds);
    }
    // Also empty when every shared row went to unsent, since a table gets its member only with its
    // first readable row.
    if (!shared.empty()) body["listStateData"] = std::move(shared);
    // -1 gives compact output and false leaves non-ASCII text as UTF-8. With replace, invalid
    // UTF-8 becomes the replacement character; the default handler would throw.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The size limit separates wrappers from records that have a "data" field of their own:
// {"id":7,"data":"..."} is a wrapper, a record with four members is not. A small plain record with
// "data" therefore counts as one too.
bool IsBlobData(const json& row) {
    return row.is_object() && row.size() < 4 && row.contains("data");
}

std::optional<json> PostReceive(const json& row) {
    if (!IsBlobData(row)) return row;
    const auto& data = row.at("data");
    // A wrapper with a non-text "data" is refused rather than passed on as a plain record.
    if (!data.is_string()) return std::nullopt;
    auto bytes = Base64Decode(data.get<std::string>());
    if (!bytes) return std::nullopt;
    return engine::OutsideJson::TryParse(*bytes);
}

json PreSend(const json& value, bool isBlob) {
    if (!isBlob) return value;
    // The double braces make an object with one member; single braces would make the array
    // ["data", "..."]. With its single member the result meets IsBlobData, so PostReceive can undo
    // it.
    return json{{"data", Base64Encode(engine::OutsideJson::Dump(value))}};
}

namespace {
// A character's position is its 6-bit value. Sextet computes the reverse by ranges, so the two
// must agree.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives 0 to 63, or -1 for a foreign character. '=' is foreign here as well, which is how
// Base64Decode refuses misplaced padding.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

std::string Base64Encode(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts keep bytes above 127 from turning negative where char is signed, which would
        // spoil the upper bits. "Man" is 0x4D616E, split into 19, 22, 5 and 46, giving "TWFu".
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One byte left fills two characters, so "M" gives "TQ=="; two bytes left fill three, so "Ma"
    // gives "TWE=". With no rest, neither branch runs.
    if (i + 1 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(const std::string& text) {
    // Unpadded text is refused unless its length happens to be a multiple of four. Empty text
    // passes and gives an empty string, not a refusal.
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        int s[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding counts only as the third or fourth character of the last group. Elsewhere
            // '=' goes on to the checks below and is refused.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                s[k] = 0;
                ++padding;
                continue;
            }
            if (padding > 0) return std::nullopt;  // a character after padding
            s[k] = Sextet(c);
            if (s[k] < 0) return std::nullopt;
        }
        // Padding enters as zero bits and shortens the output: "TQ==" gives 19, 16, 0, 0, so v is
        // 0x4D0000 and only the first byte, "M", is written.
        const unsigned v = (s[0] << 18) | (s[1] << 12) | (s[2] << 6) | s[3];
        out += static_cast<char>((v >> 16) & 0xFF);
        if (padding < 2) out += static_cast<char>((v >> 8) & 0xFF);
        if (padding < 1) out += static_cast<char>(v & 0xFF);
    }
    return out;
}

std::string AdjustTableToServerTableName(const std::string& tableName) {
    std::string name = tableName;
    // Each spelling is removed once, at its first occurrence, wherever it stands in the name;
    // others such as "_CONFIG" stay.
    for (const char* suffix : {"_Config", "_config"}) {
        if (auto at = name.find(suffix); at != std::string::npos) name.erase(at, std::string(suffix).size());
    }
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // An underscore goes only together with a following lowercase ASCII letter:
        // "general_parameter" becomes "generalParameter", while "level_2" keeps its underscore.
        if (name[i] == '_' && i + 1 < name.size() && name[i + 1] >= 'a' && name[i + 1] <= 'z') {
            out += static_cast<char>(name[i + 1] - 'a' + 'A');
            ++i;
        } else {
            out += name[i];
        }
    }
    // The name can be empty by now, as for "_config", so out[0] is guarded. The cast is needed
    // because toupper is undefined for negative char values.
    if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

}  // namespace Zintar
