#pragma once
// The model sync's payloads and what they do to the game database, apart from
// the requests themselves:
// - a download reply is read and checked whole (ReadDownloadReply) before
//   anything is written; ApplyDownload then writes its rows and, last, its
//   stamps in one transaction, so a reply is kept whole or not at all; a row
//   the device changed and has not had confirmed keeps the device's change;
// - the upload body is built from an outdated batch (BuildUploadBody), and an
//   upload reply is read and checked the same way (ReadUploadReply) and applied
//   with the confirmation of that batch's rows in one transaction (ApplyUpload);
// - the base64 wrapping of rows (IsBlobData, PostReceive, PreSend) and the
//   server's table names for the development upload.
// A table given as null in a reply is skipped (logged); the others are kept.
// Rows are JSON objects with an "id" member (text or integer); a reply that
// breaks the forms is refused with a reason and nothing of it is written.
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/db/IGameDB.h"

namespace Zintar {

// One row as it will be saved: table (or state name), id and JSON text.
struct SyncRow {
    std::string table;
    std::string id;
    std::string json;
    bool operator==(const SyncRow&) const = default;
};

// The reply stamps; each only when the reply carries it.
struct SyncStamps {
    std::optional<std::string> lastStateUpdate;
    std::optional<std::string> lastConfigUpdate;
    std::optional<std::string> lastSharedStateUpdate;
    std::optional<std::string> createdDate;
    std::optional<long long> maxProgress;
    std::optional<std::string> serverTime;
};

struct DownloadReply {
    SyncStamps stamps;
    std::vector<SyncRow> configRows;  // unwrapped, in reply order
    std::vector<SyncRow> sharedRows;  // "sharedData" first, then "listStateData"
    std::vector<SyncRow> stateRows;   // table = state name; id empty; "{}" rows left out
    std::vector<std::string> nullTables;
    bool runFullSync = false;
};

struct UploadReply {
    SyncStamps stamps;
    std::vector<SyncRow> sharedRows;
    std::vector<std::string> nullTables;
};

// The reply read, or the reason it is refused.
template <class T>
using ReadResult = std::variant<T, std::string>;

ReadResult<DownloadReply> ReadDownloadReply(const std::string& text);
ReadResult<UploadReply> ReadUploadReply(const std::string& text);

// The names each applied reply wrote, for the model reload signals.
struct AppliedNames {
    std::vector<std::string> configs;  // one entry per row
    std::vector<std::string> shared;   // one entry per row
    std::vector<std::string> states;
};

// What a download does to local rows that hold a change the server has not
// confirmed yet (Outdated or InProgress).
enum class LocalChanges {
    // They win: kept with their flags, they go with the next upload (every download but a switch's).
    Kept,
    // The server's rows replace them: a player switch takes over another player's game.
    Replaced,
};

// Writes the reply's rows, then its stamps ("maxProgress" only when higher
// than the stored number), in one transaction. Config and shared rows of
// tables the database lacks and states it has no row for are skipped by the
// database. A player-state or shared row that does not read as its model's
// record (StateRowReaders) is refused with an error in the log and the stored
// row is kept; the rest of the reply is applied. False (and the reason) when the
// stored "maxProgress" is not a number while the reply has one, or a write
// fails: then nothing is kept.
bool ApplyDownload(IGameDB& db, const DownloadReply& reply, AppliedNames& names, std::string& reason,
                   LocalChanges local = LocalChanges::Kept);

// Writes the reply's shared rows (checked, and kept from overwriting unsent
// local rows, as a download's) and stamps (as they come) and marks the rows of
// `batch` that are still InProgress as Updated, in one transaction.
bool ApplyUpload(IGameDB& db, const UploadReply& reply, const SyncUpdates& batch, AppliedNames& names,
                 std::string& reason);

// {"playerData":{...},"listStateData":{...}}, compact, members in this order;
// "listStateData" only when the batch has shared rows. Stored texts travel as
// JSON objects. Rows whose text is not JSON are moved out of `batch` into
// `unsent`, so the batch holds exactly the rows the body carries.
std::string BuildUploadBody(SyncUpdates& batch, SyncUpdates& unsent);

// A received row is a wrapper when it is an object with fewer than 4 members, one of them "data".
bool IsBlobData(const nlohmann::json& row);
// The record inside a wrapper (base64 of UTF-8 JSON), or the row unchanged;
// none when the wrapper's "data" is not base64 text of JSON.
std::optional<nlohmann::json> PostReceive(const nlohmann::json& row);
// {"data": base64 of the compact JSON} when isBlob, else the JSON unchanged.
nlohmann::json PreSend(const nlohmann::json& json, bool isBlob);

// Standard base64 (with padding); decoding refuses any other character.
std::string Base64Encode(const std::string& bytes);
std::optional<std::string> Base64Decode(const std::string& text);

// "general_parameter_config" -> "GeneralParameter"; "" for an empty name.
std::string AdjustTableToServerTableName(const std::string& tableName);

}  // namespace Zintar
