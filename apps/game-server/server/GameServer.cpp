/*
 * Serves the game's HTTP requests from one SQLite database: player sync, config tables, social
 * links, events, teams and reports. Start opens and migrates the database, loads the config folder
 * and only then listens; Stop ends the transport before it closes the database. Handle routes and
 * journals a request, picks up a fault set for its endpoint, lets Dispatch check the token and run
 * the endpoint's method, then applies the fault to the reply. dbMutex guards the database and the
 * state kept beside it, switchMutex the faults and the journal, and no path holds both. Player
 * rows carry a change stamp and their writer, from which a download works out what is news to a
 * device.
 */
#include "game-server/server/GameServer.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <stdexcept>

#include "game-server/server/HttpServer.h"
#include "game-server/server/Sqlite.h"

namespace zintar::gameserver {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// How the compact text of an error reply begins. Error builds its body in this form, and Ok
// searches successful replies for it, so a change to the shape in one place has to be made in the
// other as well.
constexpr const char* kErrorMarker = "{\"error\":{";
// Login, Download and Upload send this text when the player has no row. The HTTP status is then
// 404 while the "code" inside the body is 500.
constexpr const char* kPlayerNotFound = "User not foundPlayer not found";
// The number of containers that may be open at once: 256 nested arrays or objects are accepted,
// and the 257th makes JsonBuilder::Open stop the parse.
constexpr int kMaxJsonDepth = 256;
// Reports are a few hundred bytes; the store keeps the newest.
constexpr std::size_t kMaxReportBytes = 16 * 1024;
// Report deletes by row number against this count after each insert, so the table is trimmed as it
// grows and no separate clean-up runs.
constexpr int kKeptReports = 1000;
// Score sums stop at the bounds of the client's 32-bit numbers.
std::string Bounded(const std::string& sum) {
    // The sum is pasted in once, so an unnumbered "?" inside it still stands for one bound value.
    // With 2147483000 stored and 1000 added, the inner MIN turns 2147484000 into 2147483647. Reads
    // go through it as well as writes, so a stored score outside the range is also served within
    // it.
    return "MAX(-2147483648, MIN(2147483647, " + sum + "))";
}
// The length of the list EventTop returns; a bucket with fewer players gives a shorter one.
constexpr int kEventTopLines = 10;
// Lines shown on each side of the player, so EventNeighbors returns at most five lines with the
// player's own, and fewer at either end of the bucket.
constexpr int kEventNeighboursAround = 2;
// The cap for the team search, the team leaderboard and the player list of one team.
constexpr int kTeamListLimit = 50;
// TeamTop returns up to this many player ids and up to this many team ids.
constexpr int kTopIds = 3;
// Two additions of the same team score by one player this close together are one send
// repeated by the client (its retries are 0.5 s apart, three sends at most).
constexpr int64_t kScoreRepeatSeconds = 5;

// The config tables the game knows; an admin upload names them by their server names.
const char* const kConfigTables[] = {
    "achievement_config", "category_config",     "collectible_config",   "event_config",
    "general_parameter_config", "iap_config",    "item_config",          "item_group_config",
    "layout_config",      "leaderboard_config",  "level_config",         "map_config",
    "outfit_config",      "patron_config",       "powerup_config",       "rank_config",
    "reward_config",      "reward_item_config",  "text_config",          "visual_style_config",
    "watcher_beam_config", "watcher_config",     "welk_config"};

// "changed" is in microseconds in player_states and shared_rows but in whole seconds in
// config_rows, so the two kinds must not be compared. "writer" is the rowid of the token that
// wrote the row, or 0 for a row the server made itself. A "score" counts only together with its
// "score_day": on another day it reads as zero. IF NOT EXISTS leaves an existing table as it is,
// so a new column in this text reaches older files only through a step in Migrate.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  created TEXT NOT NULL,
  max_progress INTEGER NOT NULL DEFAULT 0,
  name TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS token_hashes (
  hash TEXT PRIMARY KEY NOT NULL,
  player_id INTEGER NOT NULL,
  issued TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS player_states (
  player_id INTEGER NOT NULL,
  name TEXT NOT NULL,
  body TEXT NOT NULL,
  changed INTEGER NOT NULL,
  writer INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (player_id, name)
);
CREATE TABLE IF NOT EXISTS shared_rows (
  player_id INTEGER NOT NULL,
  table_name TEXT NOT NULL,
  row_id TEXT NOT NULL,
  body TEXT NOT NULL,
  changed INTEGER NOT NULL,
  writer INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (player_id, table_name, row_id)
);
CREATE INDEX IF NOT EXISTS shared_rows_by_row ON shared_rows (table_name, row_id);
CREATE TABLE IF NOT EXISTS config_rows (
  table_name TEXT NOT NULL,
  row_id TEXT NOT NULL,
  body TEXT NOT NULL,
  ord INTEGER NOT NULL,
  changed INTEGER NOT NULL,
  PRIMARY KEY (table_name, row_id)
);
CREATE TABLE IF NOT EXISTS social_links (
  network TEXT NOT NULL,
  user_id TEXT NOT NULL,
  player_id INTEGER NOT NULL,
  PRIMARY KEY (network, user_id)
);
CREATE TABLE IF NOT EXISTS teams (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  id TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  country TEXT NOT NULL,
  assets TEXT NOT NULL,
  properties TEXT NOT NULL,
  score INTEGER NOT NULL DEFAULT 0,
  score_day TEXT NOT NULL DEFAULT '',
  created_by INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS team_members (
  player_id INTEGER PRIMARY KEY,
  team_id TEXT NOT NULL,
  name TEXT NOT NULL,
  image TEXT NOT NULL,
  score INTEGER NOT NULL DEFAULT 0,
  score_day TEXT NOT NULL DEFAULT '',
  last_add INTEGER NOT NULL DEFAULT 0,
  last_add_at INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS reports (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  player_id INTEGER NOT NULL,
  kind TEXT NOT NULL,
  body TEXT NOT NULL,
  received TEXT NOT NULL
);
)sql";

// Files made before the player rows carried change stamps in microseconds and
// their writer (user_version 0) are brought up to date once.
void Migrate(Database& db) {
    // Runs after kSchema. A new file also starts at user_version 0 and passes through here: its
    // tables already have the column and hold no rows, so only the version number changes.
    Statement& version = db.Prepare("PRAGMA user_version");
    const int64_t found = version.Step() ? version.Int(0) : 0;
    version.Reset();
    if (found >= 1) return;
    Transaction transaction(db);
    for (const char* table : {"player_states", "shared_rows"}) {
        // ADD COLUMN fails for a column that exists, as it does in tables kSchema has just made,
        // so the column is looked for first.
        Statement& columns = db.Prepare(std::string("SELECT COUNT(*) FROM pragma_table_info('") + table +
                                        "') WHERE name = 'writer'");
        const bool hasWriter = columns.Step() && columns.Int(0) > 0;
        columns.Reset();
        if (!hasWriter)
            db.Execute(std::string("ALTER TABLE ") + table + " ADD COLUMN writer INTEGER NOT NULL DEFAULT 0");
        // Old stamps were whole seconds: 1700000000 becomes 1700000000000000. Left in seconds they
        // would compare as far older than any stamp a device sends, and those rows would not be
        // downloaded.
        db.Execute(std::string("UPDATE ") + table + " SET changed = changed * 1000000");
    }
    // Set inside the same transaction as the updates. If the two could be separated by a crash,
    // the next start would multiply the stamps a second time.
    db.Execute("PRAGMA user_version = 1");
    transaction.Commit();
}

// ---- time ----

int64_t ToSeconds(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

// Gives "YYYY-MM-DDTHH:MM:SSZ", 20 characters for a four-digit year. UtcDay cuts the first ten and
// IsoUtcMicros replaces the last one, so both depend on this exact form. gmtime_r fills the
// caller's own buffer, which matters because several worker threads may format times at once.
std::string IsoUtc(int64_t seconds) {
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// The day a score belongs to. Scores are compared with this text, so a score day runs from
// midnight to midnight UTC whatever the zone of the player.
std::string UtcDay(int64_t seconds) { return IsoUtc(seconds).substr(0, 10); }

// Reads exactly `count` digits from `at`, and refuses when the text is too short for them. After a
// false return `value` may be half filled and must not be used.
bool Digits(const std::string& text, std::size_t at, std::size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// Microseconds since the epoch of "YYYY-MM-DDTHH:MM:SS", an optional fraction (its
// first six digits count), then "Z" or an offset "+HH:MM" / "-HH:MM" (or without the
// colon). Anything else: none.
std::optional<int64_t> ParseStampMicros(const std::string& text) {
    // The order of the tests matters: the length check comes before the single characters are
    // indexed, and the short-circuit keeps a shorter text from reaching them.
    int year, month, day, hour, minute, second;
    if (!Digits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' || !Digits(text, 5, 2, month) ||
        text[7] != '-' || !Digits(text, 8, 2, day) || (text[10] != 'T' && text[10] != 't') ||
        !Digits(text, 11, 2, hour) || text[13] != ':' || !Digits(text, 14, 2, minute) || text[16] != ':' ||
        !Digits(text, 17, 2, second))
        return std::nullopt;
    // Second 60 is let through for leap seconds; the sum at the end simply carries it into the
    // next minute, so 23:59:60 equals the following midnight.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return std::nullopt;
    std::size_t at = 19;
    int64_t micros = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        std::size_t start = at;
        // The first digit is worth 100000 microseconds and each next one a tenth of that. After
        // six digits the scale is 0, so further digits are read but add nothing: ".1234567" gives
        // 123456 and ".5" gives 500000.
        int64_t scale = 100000;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            micros += (text[at] - '0') * scale;
            scale /= 10;
            ++at;
        }
        // A point with no digit after it is refused.
        if (at == start) return std::nullopt;
    }
    int64_t offset = 0;
    // A "Z" has to be the last character and leaves the offset at zero, so this branch has nothing
    // to do.
    if (at < text.size() && (text[at] == 'Z' || text[at] == 'z') && at + 1 == text.size()) {
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        int offsetHours, offsetMinutes;
        // Skips the sign and the two hour digits, then a colon if there is one: "+05:30" and
        // "+0530" both give 19800 seconds. The offset is subtracted below, since 12:00 at +05:30
        // is 06:30 UTC. The minutes must end the text.
        std::size_t minutesAt = at + 3;
        if (!Digits(text, at + 1, 2, offsetHours)) return std::nullopt;
        if (minutesAt < text.size() && text[minutesAt] == ':') ++minutesAt;
        if (!Digits(text, minutesAt, 2, offsetMinutes) || minutesAt + 2 != text.size()) return std::nullopt;
        offset = (offsetHours * 60 + offsetMinutes) * 60 * (text[at] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    // Days from the civil date (proleptic Gregorian).
    int y = year - (month <= 2 ? 1 : 0);
    // Years are counted from March, so the leap day is the last day of a year, and are grouped in
    // eras of 400 years or 146097 days. Division is rounded down for negative years by the -399.
    // Traced for 1970-01-01: y is 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080, and
    // 4 * 146097 + 135080 - 719468 is 0, the epoch.
    int era = (y >= 0 ? y : y - 399) / 400;
    int yearOfEra = y - era * 400;
    int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    int64_t days = static_cast<int64_t>(era) * 146097 + dayOfEra - 719468;
    return (days * 86400 + hour * 3600 + minute * 60 + second - offset) * 1000000 + micros;
}

// Whole seconds of a stamp (the config rows' stamps).
std::optional<int64_t> ParseStamp(const std::string& text) {
    std::optional<int64_t> micros = ParseStampMicros(text);
    if (!micros) return std::nullopt;
    // Rounds down, also before the epoch: -1500000 microseconds give -2 seconds, where plain
    // division would give -1.
    return *micros >= 0 ? *micros / 1000000 : -((-*micros + 999999) / 1000000);
}

// A change stamp: the date-time with its six fraction digits, "YYYY-MM-DDTHH:MM:SS.ffffffZ".
std::string IsoUtcMicros(int64_t micros) {
    // Rounded down so that the fraction is not negative: for -1 the second is -1 and the fraction
    // 999999. The "Z" of the whole-second text is cut off and comes back after the fraction.
    int64_t seconds = micros >= 0 ? micros / 1000000 : -((-micros + 999999) / 1000000);
    std::string text = IsoUtc(seconds);
    char fraction[16];
    std::snprintf(fraction, sizeof fraction, ".%06lldZ", static_cast<long long>(micros - seconds * 1000000));
    return text.substr(0, text.size() - 1) + fraction;
}

// ---- text ----

int HexValue(char c) {
    // Gives -1 for a character that is no hex digit, by which Decode recognises a "%" that has to
    // stay as it is.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%xx" decoded; "+" becomes a space only for form-encoded values. A "%" without two hex
// digits stays as it is.
std::string Decode(const std::string& text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Both digits must lie inside the text, so a "%" or "%4" at the end is copied unchanged.
        // Decoding is done once only: "%2541" becomes "%41" and not "A".
        if (c == '%' && i + 2 < text.size()) {
            int high = HexValue(text[i + 1]);
            int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(c == '+' && plusIsSpace ? ' ' : c);
    }
    return out;
}

// Splits a query string once and keeps names and values as they were sent; decoding happens when a
// value is read, because "+" means different things to Raw and Form. Names are compared undecoded.
// When a name is sent twice the first one counts, and a missing name reads as an empty string,
// just like an empty value.
class Query {
public:
    explicit Query(const std::string& raw) {
        std::size_t start = 0;
        // The last pair sets `end` to the size of the text, so `start` passes it and the loop
        // ends. Empty pieces, as in "a=1&&b=2", are skipped.
        while (start <= raw.size() && !raw.empty()) {
            std::size_t end = raw.find('&', start);
            if (end == std::string::npos) end = raw.size();
            std::string pair = raw.substr(start, end - start);
            if (!pair.empty()) {
                std::size_t equals = pair.find('=');
                // A name without "=" gets an empty value. Only the first "=" divides, so "a=b=c"
                // is the name "a" with the value "b=c".
                if (equals == std::string::npos)
                    pairs_.emplace_back(pair, "");
                else
                    pairs_.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
            }
            start = end + 1;
        }
    }
    // Percent-decoded, "+" kept.
    std::string Raw(const std::string& name) const { return Decode(Find(name), false); }
    // Form-decoded: "+" is a space.
    std::string Form(const std::string& name) const { return Decode(Find(name), true); }
    bool Has(const std::string& name) const {
        for (const auto& pair : pairs_)
            if (pair.first == name) return true;
        return false;
    }

private:
    std::string Find(const std::string& name) const {
        for (const auto& pair : pairs_)
            if (pair.first == name) return pair.second;
        return {};
    }
    std::vector<std::pair<std::string, std::string>> pairs_;
};

// The path is split before its parts are decoded, so "%2F" in an id becomes a slash inside one
// segment and does not make a new one. "/players/login" gives two segments, "/" gives one empty
// segment and "/teams/" ends with an empty one. There is at least one element in each result,
// which Route relies on when it reads s[0].
std::vector<std::string> Segments(const std::string& path) {
    std::vector<std::string> segments;
    std::size_t start = path.empty() || path[0] != '/' ? 0 : 1;
    for (;;) {
        std::size_t end = path.find('/', start);
        segments.push_back(Decode(path.substr(start, end == std::string::npos ? std::string::npos : end - start), false));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return segments;
}

// Accepts an optional "-" followed by digits and nothing else: no "+", spaces or fraction. Empty
// text, a lone "-" and text longer than 19 characters give none, which callers treat as a bad or
// absent value.
std::optional<int64_t> ParseInt(const std::string& text) {
    if (text.empty() || text.size() > 19) return std::nullopt;
    std::size_t at = text[0] == '-' ? 1 : 0;
    if (at == text.size()) return std::nullopt;
    for (std::size_t i = at; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    return std::stoll(text);
}

// Compact JSON text; bytes that are not UTF-8 (from a decoded query value) become U+FFFD
// rather than failing the reply.
std::string Text(const Json& json, int indent = -1) {
    // Non-ASCII characters are written as UTF-8 and not as escapes. The default indent of -1 gives
    // the compact form.
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// The value of a new last member `key` of `object`, appended without the search for an
// equal key that the ordered object's own insert makes (a search per key makes a large
// object quadratic). The caller knows the key is new, or repairs repeats (below).
Json& AppendMember(Json& object, std::string key, Json value) {
    // The ordered object is a vector of pairs underneath, and the cast reaches that vector's own
    // emplace_back. The returned reference holds only until the next member is appended to the
    // same object, because the vector may then move its contents.
    auto& members = static_cast<Json::object_t::Container&>(object.get_ref<Json::object_t&>());
    members.emplace_back(std::move(key), std::move(value));
    return members.back().second;
}

// A key sent twice in one object keeps its first place and takes its last value, as
// the library's own parser has it.
void MergeRepeatedKeys(Json& object) {
    auto& members = static_cast<Json::object_t::Container&>(object.get_ref<Json::object_t&>());
    if (members.size() < 2) return;
    bool repeated = false;
    // Small objects are compared pair by pair, which needs no allocation; larger ones go through a
    // hash set so that the work stays linear. The views in the set point into the member names, so
    // the object must not change while they are in use.
    if (members.size() <= 16) {
        for (std::size_t i = 1; i < members.size() && !repeated; ++i)
            for (std::size_t j = 0; j < i && !repeated; ++j) repeated = members[i].first == members[j].first;
    } else {
        std::unordered_set<std::string_view> seen;
        for (const auto& member : members)
            if (!seen.insert(member.first).second) repeated = true;
    }
    if (!repeated) return;
    // The pairs have constant keys and cannot be assigned over, so a new list is built and swapped
    // in. `at` maps a key to its place in it: {"a":1,"b":2,"a":3} becomes {"a":3,"b":2}.
    Json::object_t::Container merged;
    std::unordered_map<std::string, std::size_t> at;
    for (auto& member : members) {
        auto [place, added] = at.emplace(member.first, merged.size());
        if (added)
            merged.emplace_back(member.first, std::move(member.second));
        else
            merged[place->second].second = std::move(member.second);
    }
    members.swap(merged);
}

// Builds a document in one pass over the text, refusing nesting deeper than kMaxJsonDepth.
class JsonBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // The parser calls these methods in the order of the text, and a false return stops it. The
    // plain values all end in Put, the containers in Open.
    bool null() { return Put(nullptr) != nullptr; }
    bool boolean(bool value) { return Put(value) != nullptr; }
    bool number_integer(number_integer_t value) { return Put(value) != nullptr; }
    bool number_unsigned(number_unsigned_t value) { return Put(value) != nullptr; }
    bool number_float(number_float_t value, const string_t&) { return Put(value) != nullptr; }
    bool string(string_t& value) { return Put(std::move(value)) != nullptr; }
    bool binary(binary_t& value) { return Put(Json::binary(std::move(value))) != nullptr; }
    bool start_object(std::size_t) { return Open(Json::object()); }
    // The member is appended with null as its value, and the next value or container the parser
    // reports replaces that null through member_.
    bool key(string_t& key) {
        member_ = &AppendMember(*open_.back(), std::move(key), nullptr);
        return true;
    }
    bool end_object() {
        // Done when the object is complete, because merging moves the values: by now no pointer to
        // anything inside the object is in use any more.
        MergeRepeatedKeys(*open_.back());
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() {
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& failure) {
        error_ = failure.what();
        return false;
    }

    Json& Root() { return root_; }
    const std::string& Error() const { return error_; }

private:
    // Stores a value where the text has it and returns its place: the root when nothing is open,
    // the end of an open array, or the member whose key came last. After an inner object closes,
    // member_ still points into that one, but the outer object's next value is preceded by its own
    // key, which sets it again.
    Json* Put(Json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& parent = *open_.back();
        if (parent.is_array()) {
            parent.get_ref<Json::array_t&>().push_back(std::move(value));
            return &parent.get_ref<Json::array_t&>().back();
        }
        *member_ = std::move(value);
        return member_;
    }
    bool Open(Json container) {
        // Checked before the container is stored, so a refused one leaves the document as it was.
        // The pointer kept in open_ stays good because a parent receives no new element until its
        // child is closed.
        if (open_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
            error_ = "JSON nested too deeply";
            return false;
        }
        open_.push_back(Put(std::move(container)));
        return true;
    }

    Json root_;
    std::vector<Json*> open_;  // the containers not closed yet, outermost first
    Json* member_ = nullptr;   // the value of the object member whose key came last
    std::string error_;
};

// JSON from outside: a syntax error or nesting deeper than kMaxJsonDepth throws
// std::invalid_argument. Linear in the text.
Json ParseJson(const std::string& text) {
    JsonBuilder builder;
    // The builder holds the message for both causes, a syntax error reported through parse_error
    // and the depth limit set in Open. After a failure its half-built document is dropped with it.
    if (!Json::sax_parse(text, &builder)) throw std::invalid_argument(builder.Error());
    return std::move(builder.Root());
}

// The text of a row's "id": a string as it is, an integer in decimal; none for other forms.
std::optional<std::string> RowId(const Json& row) {
    // The number 7 and the string "7" give the same text and therefore name the same stored row.
    // Fractions, booleans and null are not accepted as an id.
    if (!row.is_object()) return std::nullopt;
    auto found = row.find("id");
    if (found == row.end()) return std::nullopt;
    if (found->is_string()) return found->get<std::string>();
    if (found->is_number_integer()) return found->dump();
    return std::nullopt;
}

// Used for names that arrive from outside and become table or state names in the database. The
// cast matters because std::isalnum is undefined for negative values, which a plain char can hold
// for bytes above 127.
bool ValidName(const std::string& name) {
    if (name.empty() || name.size() > 100) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

// "level_config" -> "Level", "item_group_config" -> "ItemGroup"; "iap_config" is "IAP".
std::string ServerTableName(const std::string& table) {
    // The abbreviation cannot come out of the rule below, which would give "Iap".
    if (table == "iap_config") return "IAP";
    std::string name = table;
    for (const char* suffix : {"_Config", "_config"}) {
        std::size_t at = name.find(suffix);
        if (at != std::string::npos) name.erase(at, std::string(suffix).size());
    }
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // An underscore and the lowercase letter after it become one capital. Any other
        // underscore, at the end or before a digit, is copied: "item_group" turns into
        // "itemGroup", and the first letter is raised last.
        if (name[i] == '_' && i + 1 < name.size() && name[i + 1] >= 'a' && name[i + 1] <= 'z') {
            out.push_back(static_cast<char>(name[i + 1] - 'a' + 'A'));
            ++i;
        } else {
            out.push_back(name[i]);
        }
    }
    if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

// The result is 64 hex digits made from 32 random bytes. getrandom may deliver fewer bytes than
// asked for, so the loop goes on until the buffer is full, and a failure throws rather than giving
// out a weaker token.
std::string NewToken() {
    unsigned char bytes[32];
    std::size_t filled = 0;
    while (filled < sizeof bytes) {
        ssize_t n = ::getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (n <= 0) throw std::runtime_error("no random bytes for a token");
        filled += static_cast<std::size_t>(n);
    }
    static const char* hex = "0123456789abcdef";
    std::string token;
    for (unsigned char byte : bytes) {
        token.push_back(hex[byte >> 4]);
        token.push_back(hex[byte & 15]);
    }
    return token;
}

// The SHA-256 of a token in hex: what the file keeps instead of the token. Tokens are 32
// random bytes, so a hash without salt is as hard to turn back as the token is to guess.
std::string TokenHash(const std::string& token) {
    // Fetched once: the implicit fetch of EVP_sha256() takes a lock on every call.
    static EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    // Equal tokens give equal text, which is what lets PlayerForToken find a row by its primary
    // key. Login, PlayerForToken and HashClearTokens must go on using the same hash: a changed one
    // would no longer match the rows already stored.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (sha256 == nullptr || EVP_Digest(token.data(), token.size(), digest, &size, sha256, nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < size; ++i) {
        text.push_back(hex[digest[i] >> 4]);
        text.push_back(hex[digest[i] & 15]);
    }
    return text;
}

// What an endpoint's method returns, before Handle adds the headers and applies a fault.
struct Result {
    int status = 200;
    std::string body;
};

Result Ok(const Json& body) {
    // The search cannot be set off by text inside a string value, since quotes there are escaped
    // with a backslash.
    std::string text = Text(body);
    // Stored rows may hold an object under "error"; the client must not mistake them for an
    // error object, and the pretty form never writes "{" directly before a quote.
    if (text.find(kErrorMarker) != std::string::npos) text = Text(body, 0);
    return {200, text};
}

// `status` is the HTTP status, and `code` the number inside the body, which is the status again
// unless another one is given. The missing-player replies use this for 404 outside and 500 inside.
Result Error(int status, const std::string& message, int64_t now, int code = 0) {
    Json error;
    error["message"] = message;
    error["type"] = ReasonPhrase(status);
    error["code"] = code == 0 ? status : code;
    error["title"] = ReasonPhrase(status);
    error["when"] = IsoUtc(now);
    Json body;
    body["error"] = error;
    return {status, Text(body)};
}

// Thrown for input the sender got wrong; Handle answers it with 400 and other standard exceptions
// with 500. Code that throws std::invalid_argument on request data therefore has to be wrapped, as
// ParseBody and UploadConfig do.
struct BadRequest : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace

// The return after the switch covers a value that is not one of the enumerators.
const char* EndpointName(Endpoint endpoint) {
    switch (endpoint) {
        case Endpoint::Login: return "login";
        case Endpoint::Download: return "download";
        case Endpoint::Upload: return "upload";
        case Endpoint::ServerTime: return "serverTime";
        case Endpoint::Version: return "version";
        case Endpoint::Country: return "country";
        case Endpoint::UploadConfig: return "uploadConfig";
        case Endpoint::SocialLink: return "socialLink";
        case Endpoint::RelationshipsScore: return "relationshipsScore";
        case Endpoint::RefreshRelationships: return "refreshRelationships";
        case Endpoint::EventRegister: return "eventRegister";
        case Endpoint::EventTop: return "eventTop";
        case Endpoint::EventNeighbors: return "eventNeighbors";
        case Endpoint::TeamAdd: return "teamAdd";
        case Endpoint::TeamJoin: return "teamJoin";
        case Endpoint::TeamSearch: return "teamSearch";
        case Endpoint::TeamLeaderboard: return "teamLeaderboard";
        case Endpoint::TeamPlayers: return "teamPlayers";
        case Endpoint::TeamTop: return "teamTop";
        case Endpoint::TeamGet: return "teamGet";
        case Endpoint::TeamScore: return "teamScore";
        case Endpoint::Report: return "report";
        case Endpoint::Probe: return "probe";
        case Endpoint::Unknown: return "unknown";
    }
    return "unknown";
}

// The lookup is left to HttpRequest, so a recorded header is found by the same rules as in a live
// request. This copies the headers on each call.
std::string JournalEntry::Header(const std::string& name) const {
    HttpRequest request;
    request.headers = headers;
    return request.Header(name);
}

bool JournalEntry::HasHeader(const std::string& name) const {
    HttpRequest request;
    request.headers = headers;
    return request.HasHeader(name);
}

// Has the same members in the same order as the bodies made by Error, but the caller chooses type
// and title and "when" stays empty. It makes text only and sets no HTTP status.
std::string GameServer::ErrorBody(int code, const std::string& message, const std::string& title,
                                  const std::string& type) {
    Json error;
    error["message"] = message;
    error["type"] = type;
    error["code"] = code;
    error["title"] = title;
    error["when"] = "";
    Json body;
    body["error"] = error;
    return Text(body);
}

// Holds the whole state of the server behind the public class. The methods that touch `db`,
// lastChange or the rolling events take no lock themselves: Dispatch, Start and SetConfigTable
// hold dbMutex around them. A new caller has to do the same.
struct GameServer::Impl {
    explicit Impl(GameServerOptions givenOptions) : options(std::move(givenOptions)) {
        // Time is read through this function alone, so a clock given in the options governs
        // stamps, score days and rolling events together.
        if (!options.clock) options.clock = [] { return std::chrono::system_clock::now(); };
    }

    GameServerOptions options;
    // Null means not started: Start and Stop both decide by it whether there is anything to do.
    std::unique_ptr<HttpServer> http;
    int port = 0;

    mutable std::mutex dbMutex;
    // Open from Start to Stop, null otherwise.
    std::unique_ptr<Database> db;

    mutable std::mutex switchMutex;
    std::map<Endpoint, Fault> faults;
    std::deque<JournalEntry> journal;
    std::size_t journalSize = 0;  // the bytes of its entries

    // Record adds and subtracts entry sizes by this count, so it must cover the same fields both
    // times or journalSize drifts. Only text is counted, not the space the containers take.
    static std::size_t Bytes(const JournalEntry& entry) {
        std::size_t bytes = entry.method.size() + entry.path.size() + entry.query.size() + entry.body.size();
        for (const auto& [name, value] : entry.headers) bytes += name.size() + value.size();
        return bytes;
    }

    // Into the journal, the oldest entries out until it fits its bound (switchMutex held).
    void Record(Endpoint endpoint, const HttpRequest& request) {
        JournalEntry entry{endpoint, request.method, request.path, request.query, request.headers, {}, false};
        // Everything but the body has to fit, or the request is not recorded. With a bound of
        // 1000, 200 bytes of other text and a body of 1500, the body is cut to 800 and bodyCut is
        // set; the loop below then drops all older entries to make room.
        const std::size_t rest = Bytes(entry);
        if (rest >= options.journalBytes) return;
        entry.bodyCut = rest + request.body.size() > options.journalBytes;
        entry.body = request.body.substr(0, options.journalBytes - rest);
        const std::size_t bytes = rest + entry.body.size();
        while (!journal.empty() && journalSize + bytes > options.journalBytes) {
            journalSize -= Bytes(journal.front());
            journal.pop_front();
        }
        journalSize += bytes;
        journal.push_back(std::move(entry));
    }

    int64_t Now() const { return ToSeconds(options.clock()); }

    // The last change stamp handed out (microseconds); each write of player rows and
    // each stamp a reply gives takes the next one, so every stamp is unique and a
    // row written after a reply is always newer than the reply's stamp.
    int64_t lastChange = 0;
    // With the clock at second 100 the first call gives 100000000 and a second call in the same
    // second 100000001. When the clock steps back, stamps go on from the last one by single
    // microseconds, so their order holds.
    int64_t NextChange(int64_t now) {
        lastChange = std::max(now * 1000000, lastChange + 1);
        return lastChange;
    }
    // Takes up the count from the newest stored row, so stamps written after a restart lie above
    // those already in the file even if the clock is behind. It has to run after Migrate, which
    // changes the unit of the stored stamps.
    void ReadLastChange() {
        Statement& read = db->Prepare(
            "SELECT MAX(COALESCE((SELECT MAX(changed) FROM player_states), 0), "
            "COALESCE((SELECT MAX(changed) FROM shared_rows), 0))");
        lastChange = read.Step() ? read.Int(0) : 0;
        read.Reset();
    }

    // ---- requests ----

    HttpReply Handle(const HttpRequest& request) {
        // The endpoint is known before anything else is done, since both the journal entry and the
        // fault depend on it.
        std::vector<std::string> segments = Segments(request.path);
        Endpoint endpoint = Route(request.method, segments);
        std::optional<Fault> fault;
        {
            // Held only while the request is recorded and its fault is taken, and released before
            // Dispatch asks for dbMutex. The request is in the journal even when it fails later or
            // is not handled at all.
            std::lock_guard lock(switchMutex);
            if (options.journalBytes > 0) Record(endpoint, request);
            auto found = faults.find(endpoint);
            if (found != faults.end()) {
                // Copied, because the next line may erase the entry. A positive count falls with
                // each request and the fault goes at zero, so 2 affects two requests; a negative
                // count is left alone and the fault stays until it is cleared.
                fault = found->second;
                if (found->second.times > 0 && --found->second.times == 0) faults.erase(found);
            }
        }
        Result result;
        // A fault with `handle` set lets the endpoint do its work and changes only the reply, so
        // data may be stored although the client sees a failure. Without it the endpoint is not
        // run, and the 500 below is what the fault's fields are laid over.
        if (!fault || fault->handle) {
            try {
                result = Dispatch(endpoint, request, segments);
            } catch (const BadRequest& bad) {
                // Must stand before the handler for std::exception, from which BadRequest derives,
                // or bad input would be answered with 500.
                result = Error(400, bad.what(), Now());
            } catch (const std::exception& failure) {
                result = Error(500, failure.what(), Now());
            }
        } else {
            result = Error(500, "not handled", Now());
        }
        HttpReply reply;
        reply.status = result.status;
        reply.body = std::move(result.body);
        std::string zrStatus = std::to_string(result.status);
        if (fault) {
            // A status set by the fault changes the reply and the ZRSTATUS header together; a
            // zrStatus of its own then overrides the header alone, so the two can be made to
            // disagree. Fields the fault leaves unset keep what the endpoint produced.
            if (fault->status) {
                reply.status = *fault->status;
                zrStatus = std::to_string(*fault->status);
            }
            if (fault->statusLine) reply.statusLine = *fault->statusLine;
            if (fault->zrStatus) zrStatus = *fault->zrStatus;
            if (fault->body) reply.body = *fault->body;
            reply.noHeaders = fault->noHeaders;
            reply.drop = fault->drop;
            reply.partialBytes = fault->partialBytes;
            reply.delay = fault->delay;
        }
        reply.headers.emplace_back("Content-Type", "application/json");
        if (!fault || !fault->omitZrStatus) reply.headers.emplace_back("ZRSTATUS", zrStatus);
        return reply;
    }

    // Matches the method, the number of segments and the fixed words; what fills the other places
    // is checked later. Anything that fits no line is Unknown and gets a 404, including a known
    // path with the wrong method.
    static Endpoint Route(const std::string& method, const std::vector<std::string>& s) {
        const bool get = method == "GET";
        const bool post = method == "POST";
        const std::size_t n = s.size();
        if (n == 1 && get) {
            if (s[0].empty() || s[0] == "ping") return Endpoint::Probe;
            if (s[0] == "version") return Endpoint::Version;
            if (s[0] == "serverTime") return Endpoint::ServerTime;
            if (s[0] == "country") return Endpoint::Country;
        }
        if (s[0] == "players") {
            // Must come before the two-segment POST below, which would take "login" for a player
            // id and route it to the upload.
            if (n == 2 && s[1] == "login" && post) return Endpoint::Login;
            if (n == 2 && get) return Endpoint::Download;
            if (n == 2 && post) return Endpoint::Upload;
            if (n == 3 && s[2] == "socialstate" && (get || post)) return Endpoint::SocialLink;
            if (n == 3 && s[2] == "refreshRelationships" && post) return Endpoint::RefreshRelationships;
            // The segment is compared in exactly this spelling, so changing a letter here turns
            // the request into Unknown.
            if (n == 4 && s[2] == "realtionshipsScore" && get) return Endpoint::RelationshipsScore;
        }
        if (s[0] == "admin" && n == 3 && s[1] == "gamedata" && post) return Endpoint::UploadConfig;
        if (s[0] == "events") {
            if (n == 4 && s[2] == "players" && post) return Endpoint::EventRegister;
            if (n == 6 && s[2] == "bucket" && s[4] == "leaderboard" && get) {
                if (s[5] == "top") return Endpoint::EventTop;
                if (s[5] == "neighbors") return Endpoint::EventNeighbors;
            }
        }
        if (s[0] == "teams") {
            if (n == 1 && post) return Endpoint::TeamAdd;
            if (n == 1 && get) return Endpoint::TeamSearch;
            // Stands before the line for a single team, which would otherwise look for a team with
            // the id "leaderboard".
            if (n == 2 && s[1] == "leaderboard" && get) return Endpoint::TeamLeaderboard;
            if (n == 2 && get) return Endpoint::TeamGet;
            if (n == 3 && s[2] == "players" && post) return Endpoint::TeamJoin;
            if (n == 3 && s[2] == "leaderboard" && get) return Endpoint::TeamPlayers;
            if (n == 3 && s[2] == "top" && get) return Endpoint::TeamTop;
            if (n == 3 && s[2] == "score" && post) return Endpoint::TeamScore;
        }
        if (s[0] == "analytics" && n == 2 && !s[1].empty() && post) return Endpoint::Report;
        return Endpoint::Unknown;
    }

    // Checks come in a fixed order: unknown paths, version and probe are answered without the
    // database or a token, a login needs the database but no token, and the rest needs a token
    // that is known. Only then do the endpoint's own conditions apply, so a request without a
    // token gets 401 whatever else is wrong with it.
    Result Dispatch(Endpoint endpoint, const HttpRequest& request, const std::vector<std::string>& segments) {
        const Query query(request.query);
        const int64_t now = Now();
        if (endpoint == Endpoint::Unknown) return Error(404, "no such endpoint: " + request.method + " " + request.path, now);
        if (endpoint == Endpoint::Version) return Ok(Json{{"version", options.version}});
        if (endpoint == Endpoint::Probe) return Ok(Json{{"ok", true}});
        // Held until the reply is built, apart from the gap for reading bodies below, so the
        // methods called from here see and change the database one request at a time.
        std::unique_lock lock(dbMutex);
        if (endpoint == Endpoint::Login) return Login(query, now);
        int64_t writer = 0;
        const std::optional<int64_t> player = PlayerForToken(request.Header("token"), writer);
        if (!player) return Error(401, "the token is missing or unknown", now);
        // A player named in the path must be the token's player.
        std::optional<std::string> pathPlayer;
        if (segments[0] == "players") pathPlayer = segments[1];
        if (endpoint == Endpoint::EventRegister) pathPlayer = segments[3];
        // `player` has a value here, so a path text that is not a number compares as different and
        // is refused along with another player's id.
        if (pathPlayer && ParseInt(*pathPlayer) != player) return Error(401, "the token is not this player's", now);
        if (endpoint == Endpoint::UploadConfig && !options.development)
            return Error(403, "the config upload is served only by a server started for development", now);
        if (endpoint == Endpoint::Report && request.body.size() > kMaxReportBytes)
            return Error(413, "a report is at most " + std::to_string(kMaxReportBytes) + " bytes", now);

        // Bodies are read with the database unlocked: a large one holds up no other request.
        PreparedUpload upload;
        Json body;
        if (endpoint == Endpoint::Upload || endpoint == Endpoint::TeamAdd || endpoint == Endpoint::UploadConfig) {
            // The player, the writer and the time are plain copies, so they survive the gap, but
            // the database may change in it: the methods below look up what they need again. When
            // ParseBody throws here the lock is not held, and unique_lock keeps track of that on
            // the way out.
            lock.unlock();
            if (endpoint == Endpoint::Upload) upload = PrepareUpload(ParseBody(request.body, "the upload"));
            if (endpoint == Endpoint::TeamAdd) body = ParseBody(request.body, "the team");
            if (endpoint == Endpoint::UploadConfig) body = ParseBody(request.body, "the config rows");
            lock.lock();
        }
        switch (endpoint) {
            case Endpoint::Download: return Download(*player, writer, query, now);
            case Endpoint::Upload: return Upload(*player, writer, query, upload, now);
            case Endpoint::ServerTime: return Ok(Json{{"serverTime", IsoUtc(now)}});
            case Endpoint::Country: return Ok(Json{{"country", options.country}});
            case Endpoint::UploadConfig: return UploadConfig(segments[2], body, now);
            case Endpoint::SocialLink: return SocialLink(*player, query, now);
            case Endpoint::RelationshipsScore:
                // There are no such scores in the database; the reply is one entry with the
                // requested id and an empty list.
                return Ok(Json::array({Json{{"id", segments[3]}, {"scores", Json::array()}}}));
            case Endpoint::RefreshRelationships: return Ok(Json::object());
            case Endpoint::EventRegister: return EventRegister(*player, segments[1], query.Form("playerName"), now);
            case Endpoint::EventTop: return EventTop(*player, segments[1], segments[3]);
            case Endpoint::EventNeighbors: return EventNeighbors(*player, segments[1], segments[3], query);
            case Endpoint::TeamAdd: return TeamAdd(*player, body, now);
            case Endpoint::TeamJoin:
                return TeamJoin(*player, segments[1], query.Form("playerName"), query.Form("playerImage"), now);
            case Endpoint::TeamSearch: return TeamSearch(query.Form("query"), now);
            case Endpoint::TeamLeaderboard: return TeamLeaderboard(now);
            case Endpoint::TeamPlayers: return TeamPlayers(segments[1], now);
            case Endpoint::TeamTop: return TeamTop(segments[1], query.Raw("country"), now);
            case Endpoint::TeamGet: return TeamGet(segments[1], now);
            case Endpoint::TeamScore: return TeamScore(*player, segments[1], query, now);
            case Endpoint::Report: return Report(*player, segments[1], request.body, now);
            default: return Error(404, "no such endpoint", now);
        }
    }

    // ---- players ----

    // The token's player, and the token's row number in `writer`: the writer a player row
    // remembers, so a device's own rows are not sent back to it as news.
    std::optional<int64_t> PlayerForToken(const std::string& token, int64_t& writer) {
        // `writer` is set only when the token is found. The token itself is not in the database,
        // so the lookup goes by its hash.
        if (token.empty()) return std::nullopt;
        Statement& find = db->Prepare("SELECT player_id, rowid FROM token_hashes WHERE hash = ?");
        find.Bind(1, TokenHash(token));
        if (!find.Step()) return std::nullopt;
        int64_t player = find.Int(0);
        writer = find.Int(1);
        find.Reset();
        return player;
    }

    Result Login(const Query& query, int64_t now) {
        // No id or "0" asks for a new player; any other id must exist already. Each login adds a
        // token and removes none, so a player's other devices stay logged in. The clear token
        // leaves only in this reply, and the transaction keeps a new player from being stored
        // without a token.
        const std::string given = query.Raw("playerId");
        int64_t player = 0;
        Transaction transaction(*db);
        if (given.empty() || given == "0") {
            Statement& create = db->Prepare("INSERT INTO players (created) VALUES (?)");
            create.Bind(1, IsoUtc(now)).Run();
            player = db->LastInsertId();
        } else {
            std::optional<int64_t> id = ParseInt(given);
            if (!id || !PlayerExists(*id)) return Error(404, kPlayerNotFound, now, 500);
            player = *id;
        }
        std::string token = NewToken();
        Statement& issue = db->Prepare("INSERT INTO token_hashes (hash, player_id, issued) VALUES (?, ?, ?)");
        issue.Bind(1, TokenHash(token)).Bind(2, player).Bind(3, IsoUtc(now)).Run();
        transaction.Commit();
        Json reply;
        reply["playerId"] = player;
        reply["token"] = token;
        return Ok(reply);
    }

    bool PlayerExists(int64_t player) {
        Statement& find = db->Prepare("SELECT 1 FROM players WHERE id = ?");
        find.Bind(1, player);
        bool found = find.Step();
        find.Reset();
        return found;
    }

    // The stored furthest level, raised to `reported` when that is higher.
    int64_t RaiseMaxProgress(int64_t player, const std::string& reported) {
        // Text that is not a number changes nothing. The condition in the UPDATE makes it a
        // maximum: with 40 stored, a report of 35 leaves 40 and a report of 42 gives 42. The value
        // is read back afterwards, so the reply shows the higher of the two.
        if (std::optional<int64_t> value = ParseInt(reported)) {
            Statement& raise = db->Prepare("UPDATE players SET max_progress = ? WHERE id = ? AND max_progress < ?");
            raise.Bind(1, *value).Bind(2, player).Bind(3, *value).Run();
        }
        Statement& read = db->Prepare("SELECT max_progress FROM players WHERE id = ?");
        read.Bind(1, player);
        int64_t value = read.Step() ? read.Int(0) : 0;
        read.Reset();
        return value;
    }

    std::string CreatedDate(int64_t player) {
        Statement& read = db->Prepare("SELECT created FROM players WHERE id = ?");
        read.Bind(1, player);
        std::string created = read.Step() ? read.Text(0) : std::string();
        read.Reset();
        return created;
    }

    // A missing or unreadable stamp counts as older than anything, so a device without one
    // receives all rows. Config rows are compared in seconds with Since, player rows in
    // microseconds with SinceMicros.
    static int64_t Since(const std::string& stamp) { return ParseStamp(stamp).value_or(INT64_MIN); }
    static int64_t SinceMicros(const std::string& stamp) { return ParseStampMicros(stamp).value_or(INT64_MIN); }

    // Whether a row of `table` of the player changed after the stamp by another
    // writer than this device (another device, or a relayed friend request).
    bool OthersChanged(const char* table, int64_t player, int64_t writer, const std::string& stamp) {
        // The table name becomes part of the SQL text because names cannot be bound; the callers
        // pass fixed names.
        Statement& find = db->Prepare(std::string("SELECT 1 FROM ") + table +
                                      " WHERE player_id = ? AND changed > ? AND writer <> ? LIMIT 1");
        find.Bind(1, player).Bind(2, SinceMicros(stamp)).Bind(3, writer);
        bool found = find.Step();
        find.Reset();
        return found;
    }

    // (table name, row) pairs ordered by table into {table: [rows]}.
    static void AppendRows(Statement& read, Json& tables) {
        // Depends on the query's ORDER BY: a table whose rows came in two runs would be appended
        // twice under one name. `rows` points into `tables` and is good only until the next table
        // is appended, at which point it is replaced.
        std::string table;
        Json* rows = nullptr;
        while (read.Step()) {
            if (!rows || read.Text(0) != table) {
                table = read.Text(0);
                rows = &AppendMember(tables, table, Json::array());
            }
            rows->push_back(ParseJson(read.Text(1)));
        }
    }

    Result Download(int64_t player, int64_t writer, const Query& query, int64_t now) {
        if (!PlayerExists(player)) return Error(404, kPlayerNotFound, now, 500);
        // Comes before the transaction because it may open one of its own through SaveConfigRows,
        // and before the config rows are read so that this download already has the current event
        // windows.
        RollEvents(now);
        Transaction transaction(*db);
        int64_t maxProgress = RaiseMaxProgress(player, query.Raw("maxProgress"));

        Json gameData = Json::object();
        // Uses ">=" because these stamps are whole seconds: a row changed later in the very second
        // of the last reply has an equal stamp and would be missed with ">". The price is that
        // such a row may be sent twice. The player rows below can use ">" because their stamps are
        // unique.
        Statement& configs = db->Prepare(
            "SELECT table_name, body FROM config_rows WHERE changed >= ? ORDER BY table_name, ord");
        configs.Bind(1, Since(query.Raw("lastConfigUpdate")));
        // The rows come table by table, and state names once each: each table or state is
        // appended as the object's last member, without a search through the ones before.
        AppendRows(configs, gameData);
        configs.Reset();

        Json sharedData = Json::object();
        // The device's own rows are left out by their writer number, and rows are ordered by table
        // for AppendRows.
        Statement& shared = db->Prepare(
            "SELECT table_name, body FROM shared_rows WHERE player_id = ? AND changed > ? AND writer <> ? "
            "ORDER BY table_name, row_id");
        shared.Bind(1, player).Bind(2, SinceMicros(query.Raw("lastSharedUpdate"))).Bind(3, writer);
        AppendRows(shared, sharedData);
        shared.Reset();

        Json playerData = Json::object();
        Statement& states = db->Prepare(
            "SELECT name, body FROM player_states WHERE player_id = ? AND changed > ? AND writer <> ? ORDER BY name");
        states.Bind(1, player).Bind(2, SinceMicros(query.Raw("lastStateUpdate"))).Bind(3, writer);
        while (states.Step()) AppendMember(playerData, states.Text(0), ParseJson(states.Text(1)));
        states.Reset();

        // Counts the stored states and not those in this reply, since an empty playerData may also
        // mean that nothing is new.
        Statement& count = db->Prepare("SELECT COUNT(*) FROM player_states WHERE player_id = ?");
        count.Bind(1, player);
        bool hasStates = count.Step() && count.Int(0) > 0;
        count.Reset();
        transaction.Commit();

        // Everything of the player up to this stamp is on the device now.
        const std::string stamp = IsoUtcMicros(NextChange(now));
        Json reply;
        reply["lastStateUpdate"] = stamp;
        reply["lastConfigUpdate"] = IsoUtc(now);
        // The device sends this value back under another name, lastSharedUpdate, which is the one
        // read from the query.
        reply["lastSharedStateUpdate"] = stamp;
        reply["createdDate"] = CreatedDate(player);
        reply["maxProgress"] = maxProgress;
        reply["gameData"] = gameData;
        reply["sharedData"] = sharedData;
        reply["playerData"] = playerData;
        // A player the server holds no state for gets the device's whole state.
        reply["runFullSync"] = !hasStates;
        return Ok(reply);
    }

    void SaveShared(int64_t player, const std::string& table, const std::string& id, const std::string& body,
                    int64_t change, int64_t writer) {
        // The WHERE at the end skips a row whose text has not changed: it keeps its old stamp and
        // writer, so a repeated upload does not appear as news on the player's other devices.
        Statement& save = db->Prepare(
            "INSERT INTO shared_rows (player_id, table_name, row_id, body, changed, writer) VALUES (?, ?, ?, ?, ?, ?) "
            "ON CONFLICT (player_id, table_name, row_id) DO UPDATE SET body = excluded.body, changed = excluded.changed, "
            "writer = excluded.writer WHERE body <> excluded.body");
        save.Bind(1, player).Bind(2, table).Bind(3, id).Bind(4, body).Bind(5, change).Bind(6, writer).Run();
    }

    static Json ParseBody(const std::string& text, const std::string& what) {
        // Turns the parser's exception into BadRequest, with `what` naming the part of the request
        // at fault, so the sender gets a 400.
        try {
            return ParseJson(text);
        } catch (const std::invalid_argument& failure) {
            throw BadRequest(what + " is not JSON: " + failure.what());
        }
    }

    struct UploadRow {
        std::string table, id, text;
        // A friend request's parties, as its row names them.
        std::optional<int64_t> sender, receiver;
    };

    // An upload that passed its checks, already in the text form the rows are stored in, so that
    // Upload has no parsing left to do while it holds the database.
    struct PreparedUpload {
        std::vector<std::pair<std::string, std::string>> states;
        std::vector<UploadRow> rows;
    };

    // Takes the id as a number or as decimal text, so 12 and "12" name the same player; other
    // forms give none.
    static std::optional<int64_t> PlayerIdIn(const Json& row, const char* key) {
        auto found = row.find(key);
        if (found == row.end()) return std::nullopt;
        if (found->is_number_integer()) return found->get<int64_t>();
        if (found->is_string()) return ParseInt(found->get<std::string>());
        return std::nullopt;
    }

    // Everything is checked, and made the text it is stored as, before anything is written.
    static PreparedUpload PrepareUpload(const Json& upload) {
        // Works on the document alone and uses no database, which is why Dispatch can call it
        // unlocked. Both members may be absent, but one bad name or row refuses the whole upload.
        if (!upload.is_object()) throw BadRequest("the upload is not a JSON object");
        PreparedUpload prepared;
        if (auto found = upload.find("playerData"); found != upload.end()) {
            if (!found->is_object()) throw BadRequest("\"playerData\" is not an object");
            for (const auto& [name, row] : found->items()) {
                if (!ValidName(name)) throw BadRequest("bad state name \"" + name + "\"");
                if (!row.is_object()) throw BadRequest("the state \"" + name + "\" is not an object");
                prepared.states.emplace_back(name, Text(row));
            }
        }
        if (auto found = upload.find("listStateData"); found != upload.end()) {
            if (!found->is_object()) throw BadRequest("\"listStateData\" is not an object");
            for (const auto& [table, list] : found->items()) {
                if (!ValidName(table)) throw BadRequest("bad table name \"" + table + "\"");
                if (!list.is_array()) throw BadRequest("the rows of \"" + table + "\" are not an array");
                for (const Json& row : list) {
                    std::optional<std::string> id = RowId(row);
                    if (!id) throw BadRequest("a row of \"" + table + "\" has no \"id\"");
                    UploadRow entry{table, *id, Text(row), std::nullopt, std::nullopt};
                    // Only friend requests are passed on to another player, so only their rows
                    // need the two parties.
                    if (table == "request_state") {
                        entry.sender = PlayerIdIn(row, "sender");
                        entry.receiver = PlayerIdIn(row, "receiver");
                    }
                    prepared.rows.push_back(std::move(entry));
                }
            }
        }
        return prepared;
    }

    // The other player a friend request reaches: only from its sender or receiver, to the
    // other party when that player exists, and never over a different request of the same
    // id that player holds (ids are made on each device and may meet).
    std::optional<int64_t> RelayTo(int64_t player, const UploadRow& row) {
        // With sender 5 and receiver 9, an upload by player 5 goes to 9 and one by player 9 goes
        // to 5, while player 7 can relay it to nobody. A request to oneself is stored but not
        // relayed.
        if (!row.sender || !row.receiver || (*row.sender != player && *row.receiver != player)) return std::nullopt;
        const int64_t other = *row.sender == player ? *row.receiver : *row.sender;
        if (other == player || !PlayerExists(other)) return std::nullopt;
        Statement& held = db->Prepare(
            "SELECT body FROM shared_rows WHERE player_id = ? AND table_name = 'request_state' AND row_id = ?");
        held.Bind(1, other).Bind(2, row.id);
        std::optional<std::string> body;
        if (held.Step()) body = held.Text(0);
        held.Reset();
        if (body) {
            Json stored = ParseJson(*body);
            // The two parties are what tells one request from another under the same id. When they
            // agree, the row is an update of the same request and may replace the other player's
            // copy.
            if (PlayerIdIn(stored, "sender") != row.sender || PlayerIdIn(stored, "receiver") != row.receiver)
                return std::nullopt;
        }
        return other;
    }

    Result Upload(int64_t player, int64_t writer, const Query& query, const PreparedUpload& upload, int64_t now) {
        if (!PlayerExists(player)) return Error(404, kPlayerNotFound, now, 500);
        Transaction transaction(*db);
        // The device's stamps move past this upload only when no other writer's
        // change is waiting for it; otherwise its next download must still bring that.
        const bool statesWaiting = OthersChanged("player_states", player, writer, query.Raw("lastStateUpdate"));
        // Both questions are asked before the writes below: an upload that replaces another
        // writer's row puts its own number on it, and the waiting change could no longer be seen.
        const bool sharedWaiting = OthersChanged("shared_rows", player, writer, query.Raw("lastSharedUpdate"));
        // One stamp serves the whole upload, and the reply gives the same one back.
        const int64_t change = NextChange(now);
        Statement& save = db->Prepare(
            "INSERT INTO player_states (player_id, name, body, changed, writer) VALUES (?, ?, ?, ?, ?) "
            "ON CONFLICT (player_id, name) DO UPDATE SET body = excluded.body, changed = excluded.changed, "
            "writer = excluded.writer WHERE body <> excluded.body");
        for (const auto& [name, text] : upload.states)
            save.Bind(1, player).Bind(2, name).Bind(3, text).Bind(4, change).Bind(5, writer).Run();
        for (const UploadRow& row : upload.rows) {
            // The relayed copy carries this device's writer number too. The other player's devices
            // have tokens with other numbers, so to them the row counts as news.
            SaveShared(player, row.table, row.id, row.text, change, writer);
            // A friend request reaches the other player with that player's next download.
            if (row.table == "request_state")
                if (std::optional<int64_t> other = RelayTo(player, row))
                    SaveShared(*other, row.table, row.id, row.text, change, writer);
        }
        int64_t maxProgress = RaiseMaxProgress(player, query.Raw("maxProgress"));
        transaction.Commit();
        Json reply;
        // A missing member leaves the device with its older stamp. If another device wrote at 50
        // and this one last synced at 40, its upload at 60 returns no stamp, and the next download
        // asks from 40 and brings the row from 50.
        if (!statesWaiting) reply["lastStateUpdate"] = IsoUtcMicros(change);
        if (!sharedWaiting) reply["lastSharedStateUpdate"] = IsoUtcMicros(change);
        reply["createdDate"] = CreatedDate(player);
        reply["maxProgress"] = maxProgress;
        reply["serverTime"] = IsoUtc(now);
        return Ok(reply);
    }

    // A file from before tokens were kept as hashes: each token becomes its hash (the
    // players stay logged in) and the clear ones are overwritten, in the file and its log.
    void HashClearTokens() {
        // The old table is dropped at the end, so its presence alone tells whether the work is
        // still to be done, and later starts return here.
        Statement& old = db->Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'tokens'");
        bool found = old.Step();
        old.Reset();
        if (!found) return;
        // Makes SQLite overwrite deleted content with zeros, so it has to be set before the table
        // is dropped.
        db->Execute("PRAGMA secure_delete = ON");
        {
            Transaction transaction(*db);
            // The row numbers stay: rows remember the token that wrote them by its number.
            std::vector<std::tuple<int64_t, std::string, int64_t, std::string>> tokens;
            Statement& read = db->Prepare("SELECT rowid, token, player_id, issued FROM tokens");
            while (read.Step()) tokens.emplace_back(read.Int(0), read.Text(1), read.Int(2), read.Text(3));
            // The rows were copied out and the read is ended before the table goes, since SQLite
            // refuses to drop a table while a statement is still reading.
            read.Reset();
            Statement& save = db->Prepare(
                "INSERT OR IGNORE INTO token_hashes (rowid, hash, player_id, issued) VALUES (?, ?, ?, ?)");
            for (const auto& [row, token, player, issued] : tokens)
                save.Bind(1, row).Bind(2, TokenHash(token)).Bind(3, player).Bind(4, issued).Run();
            db->Execute("DROP TABLE tokens");
            transaction.Commit();
        }
        // Comes after the inner block because VACUUM cannot run inside a transaction. It rebuilds
        // the file without the freed pages, and the checkpoint then empties the write-ahead log,
        // which may still hold old pages.
        db->Execute("VACUUM");
        db->Execute("PRAGMA wal_checkpoint(TRUNCATE)");
    }

    // ---- config ----

    void SaveConfigRows(const std::string& table, const std::vector<std::pair<std::string, std::string>>& rows,
                        bool replace, int64_t now) {
        // With `replace` the given rows become the whole table; without it they are merged in and
        // the other rows stay. The old rows are read before the delete, because their text and
        // stamps decide the new stamps.
        Transaction transaction(*db);
        std::map<std::string, std::pair<std::string, int64_t>> old;
        Statement& read = db->Prepare("SELECT row_id, body, changed FROM config_rows WHERE table_name = ?");
        read.Bind(1, table);
        while (read.Step()) old[read.Text(0)] = {read.Text(1), read.Int(2)};
        read.Reset();
        Statement& last = db->Prepare("SELECT COALESCE(MAX(ord), -1) FROM config_rows WHERE table_name = ?");
        last.Bind(1, table);
        // New rows of a merge go behind the existing ones. A row that exists keeps its place,
        // since the conflict clause does not touch "ord"; the number it used up is left as a gap
        // and does no harm to the order.
        int64_t ord = last.Step() ? last.Int(0) + 1 : 0;
        last.Reset();
        if (replace) {
            db->Prepare("DELETE FROM config_rows WHERE table_name = ?").Bind(1, table).Run();
            ord = 0;
        }
        Statement& save = db->Prepare(
            "INSERT INTO config_rows (table_name, row_id, body, ord, changed) VALUES (?, ?, ?, ?, ?) "
            "ON CONFLICT (table_name, row_id) DO UPDATE SET body = excluded.body, changed = excluded.changed "
            "WHERE body <> excluded.body");
        for (const auto& [id, body] : rows) {
            auto found = old.find(id);
            // A row whose text is the same keeps its old stamp even when the table is deleted and
            // written anew. Loading an unchanged folder at each start therefore does not make
            // devices download the table again.
            int64_t changed = found != old.end() && found->second.first == body ? found->second.second : now;
            save.Bind(1, table).Bind(2, id).Bind(3, body).Bind(4, ord++).Bind(5, changed).Run();
        }
        transaction.Commit();
    }

    // Checks each row before the caller writes any. It throws std::invalid_argument, which
    // UploadConfig turns into a 400.
    static std::vector<std::pair<std::string, std::string>> ConfigRows(const std::string& table, const Json& rows) {
        if (!rows.is_array()) throw std::invalid_argument("the rows of " + table + " are not an array");
        std::vector<std::pair<std::string, std::string>> out;
        for (const Json& row : rows) {
            std::optional<std::string> id = RowId(row);
            if (!id) throw std::invalid_argument("a row of " + table + " has no \"id\"");
            out.emplace_back(*id, Text(row));
        }
        return out;
    }

    // ---- rolling events ----
    // A row of "event_config" with the property "rolling" "true" is the pattern of an
    // event that runs back to back: its window (startTime to endTime, in UTC) repeats
    // from its start on. What the table serves in its place is the window holding now,
    // as an event of its own: the id gets "-" and the window's start day (YYYYMMDD),
    // and the times are widened by 14 hours on each side, since the device compares
    // them with its own local clock, which may be up to 14 hours off UTC.
    static constexpr int64_t kZoneMargin = 14 * 3600;
    // StoreConfigTable fills both lists and RollEvents builds the served table from them. They
    // live in memory only.
    std::vector<std::pair<std::string, std::string>> fixedEvents;
    std::vector<Json> rollingEvents;
    std::string rolledFor;  // the served windows' ids, to roll only when one ends

    // The value must be the string "true"; a JSON boolean does not count. ConfigRows has to have
    // passed the row first, because value() throws on anything that is not an object.
    static bool IsRolling(const Json& row) {
        const Json properties = row.value("properties", Json::array());
        if (!properties.is_array()) return false;
        for (const Json& property : properties)
            if (property.is_object() && property.value("id", Json()) == "rolling" && property.value("value", Json()) == "true")
                return true;
        return false;
    }

    // Gives none for a pattern whose times cannot be read or whose end is not after its start,
    // which also keeps the division below from meeting zero. For a window of 7 days starting on
    // day 0, day 16 gives index 2, so the window runs from day 14 to day 21.
    static std::optional<Json> WindowOf(const Json& pattern, int64_t now) {
        std::optional<int64_t> start, end;
        if (pattern.value("startTime", Json()).is_string()) start = ParseStamp(pattern["startTime"].get<std::string>());
        if (pattern.value("endTime", Json()).is_string()) end = ParseStamp(pattern["endTime"].get<std::string>());
        if (!start || !end || *end <= *start) return std::nullopt;
        const int64_t length = *end - *start;
        int64_t index = (now - *start) / length;
        // Division rounds toward zero, so a time before the start needs one step down: one day
        // before a 7-day pattern gives 0 and becomes -1, the window before the first. Exactly one
        // length before, the result is -1 already and the remainder is 0.
        if (now < *start && (now - *start) % length != 0) --index;
        const int64_t from = *start + index * length;
        Json window = pattern;
        std::string day = UtcDay(from);
        day.erase(std::remove(day.begin(), day.end(), '-'), day.end());
        window["id"] = pattern.value("id", std::string()) + "-" + day;
        const auto plain = [](int64_t seconds) {
            // Drops the "Z": the served times name no zone, as they are meant for the device's
            // local clock.
            std::string text = IsoUtc(seconds);
            return text.substr(0, text.size() - 1);
        };
        window["startTime"] = plain(from - kZoneMargin);
        window["endTime"] = plain(from + length + kZoneMargin);
        return window;
    }

    // Serves the windows holding now; the table changes (and is stamped) only when one rolls on.
    void RollEvents(int64_t now) {
        // Runs on each download, so it must be cheap when nothing changed: the windows are worked
        // out in memory and their ids compared with the last ones. A window ends at the second the
        // next one begins.
        if (rollingEvents.empty()) return;
        std::vector<std::pair<std::string, std::string>> rows = fixedEvents;
        std::string ids;
        for (const Json& pattern : rollingEvents) {
            if (std::optional<Json> window = WindowOf(pattern, now)) {
                ids += window->value("id", std::string()) + "\n";
                rows.emplace_back(window->value("id", std::string()), Text(*window));
            }
        }
        if (ids == rolledFor) return;
        SaveConfigRows("event_config", rows, true, now);
        // Remembered only after the rows are saved, so when saving throws, the next download tries
        // again.
        rolledFor = ids;
    }

    // A whole config table replaced; "event_config" keeps its rolling patterns apart.
    void StoreConfigTable(const std::string& table, const Json& rows, int64_t now) {
        // Checked before the lists are cleared, so rows that are refused leave the events as they
        // were. `stored` has one entry for each row in the same order, which lets the loop below
        // use one index for both.
        std::vector<std::pair<std::string, std::string>> stored = ConfigRows(table, rows);
        if (table != "event_config") {
            SaveConfigRows(table, stored, true, now);
            return;
        }
        fixedEvents.clear();
        rollingEvents.clear();
        rolledFor.clear();
        for (std::size_t i = 0; i < stored.size(); ++i) {
            if (IsRolling(rows[i]))
                rollingEvents.push_back(rows[i]);
            else
                fixedEvents.push_back(stored[i]);
        }
        // Needed although RollEvents may write the table again: it returns without writing when
        // there is no rolling event or none with a valid window, and the fixed rows must then
        // still be in place.
        SaveConfigRows(table, fixedEvents, true, now);
        RollEvents(now);
    }

    void LoadContentFolder() {
        if (options.contentDir.empty()) return;
        fs::path folder = options.contentDir;
        // Accepts either the folder above "db/rows" or a folder holding the files directly.
        if (fs::is_directory(folder / "db" / "rows")) folder = folder / "db" / "rows";
        if (!fs::is_directory(folder)) throw std::runtime_error("the content folder " + options.contentDir + " is not a folder");
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            // "_config.json" is 12 characters long, so a file needs something before it to count.
            // The stem without ".json" is the table name, as in "level_config".
            if (entry.is_regular_file() && name.size() > 12 && name.ends_with("_config.json")) files.push_back(entry.path());
        }
        // Directory order is unspecified; sorting makes the tables load in the same order each
        // time, and so the first failure reported is the same too.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            const std::string table = file.stem().string();
            try {
                StoreConfigTable(table, ParseJson(text.str()), Now());
            } catch (const std::exception& failure) {
                throw std::runtime_error("config table " + file.string() + ": " + failure.what());
            }
        }
    }

    Result UploadConfig(const std::string& serverTable, const Json& rows, int64_t now) {
        std::vector<std::string> tables(std::begin(kConfigTables), std::end(kConfigTables));
        // Tables that came from the content folder or SetConfigTable can be uploaded as well, even
        // when they are not in the fixed list. The name in the path is compared with each
        // candidate's server name, so "ItemGroup" finds "item_group_config".
        Statement& stored = db->Prepare("SELECT DISTINCT table_name FROM config_rows");
        while (stored.Step()) tables.push_back(stored.Text(0));
        stored.Reset();
        std::string table;
        for (const std::string& candidate : tables)
            if (ServerTableName(candidate) == serverTable) table = candidate;
        if (table.empty()) return Error(404, "no config table is named " + serverTable, now);
        try {
            // Merges the rows into the table: rows the upload does not mention stay.
            SaveConfigRows(table, ConfigRows(table, rows), false, now);
        } catch (const std::invalid_argument& bad) {
            throw BadRequest(bad.what());
        }
        return Ok(Json::object());
    }

    // ---- social ----

    Json StateRow(int64_t player, const std::string& name) {
        // A state that is not stored reads as an empty object.
        Statement& read = db->Prepare("SELECT body FROM player_states WHERE player_id = ? AND name = ?");
        read.Bind(1, player).Bind(2, name);
        Json row = read.Step() ? ParseJson(read.Text(0)) : Json::object();
        read.Reset();
        return row;
    }

    Result SocialLink(int64_t player, const Query& query, int64_t now) {
        const std::string network = query.Raw("type");
        const std::string user = query.Raw("id");
        if (network.empty() || user.empty()) throw BadRequest("a social link needs \"type\" and \"id\"");
        Transaction transaction(*db);
        Statement& find = db->Prepare("SELECT player_id FROM social_links WHERE network = ? AND user_id = ?");
        find.Bind(1, network).Bind(2, user);
        std::optional<int64_t> linked;
        if (find.Step()) linked = find.Int(0);
        find.Reset();
        Json reply;
        // The first player to link an account keeps it: this branch reads the owner's state and
        // moves no link. The reply gives the id as a string, unlike the number in a login reply.
        // When the same player links again, no row is added and only the name may change.
        if (linked && *linked != player) {
            // The account belongs to another player: the device switches to that one.
            reply["playerId"] = std::to_string(*linked);
            reply["socialState"] = StateRow(*linked, "socialState");
            transaction.Commit();
            return Ok(reply);
        }
        if (!linked) {
            db->Prepare("INSERT INTO social_links (network, user_id, player_id) VALUES (?, ?, ?)")
                .Bind(1, network)
                .Bind(2, user)
                .Bind(3, player)
                .Run();
        }
        const std::string name = query.Form("playerName");
        if (!name.empty()) db->Prepare("UPDATE players SET name = ? WHERE id = ?").Bind(1, name).Bind(2, player).Run();
        transaction.Commit();
        (void)now;
        reply["playerId"] = std::to_string(player);
        reply["socialState"] = Json::object();
        return Ok(reply);
    }

    // ---- events ----

    struct Line {
        int64_t player;
        int64_t score;
        std::string name;
    };

    static Json LineJson(const Line& line, int64_t rank) {
        return Json{{"playerId", line.player}, {"score", line.score}, {"rank", rank}, {"playerName", line.name}};
    }

    // Finds the players of a bucket by reading the event's rows of all players, since the bucket
    // is kept inside the row's JSON. Rows come from devices, so a score or name of the wrong type
    // is read as 0 or empty.
    std::vector<Line> BucketLines(const std::string& event, int64_t bucket) {
        std::vector<Line> lines;
        Statement& read = db->Prepare("SELECT player_id, body FROM shared_rows WHERE table_name = 'event_state' AND row_id = ?");
        read.Bind(1, event);
        while (read.Step()) {
            Json row = ParseJson(read.Text(1));
            // The type is tested first because value() with a number as its default throws when
            // the member holds another type. A row without a bucket counts as 0, while
            // registration gives out buckets from 1.
            if (row.value("bucket", Json(0)).is_number_integer() && row.value("bucket", 0) == bucket) {
                Json score = row.value("score", Json(0));
                Json name = row.value("playerName", Json(""));
                lines.push_back({read.Int(0), score.is_number() ? score.get<int64_t>() : 0,
                                 name.is_string() ? name.get<std::string>() : std::string()});
            }
        }
        read.Reset();
        std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
            // Equal scores are ordered by the lower player id, so ranks do not change between
            // requests. EventNeighbors places the player by the same rule.
            return a.score != b.score ? a.score > b.score : a.player < b.player;
        });
        return lines;
    }

    Result EventRegister(int64_t player, const std::string& event, const std::string& name, int64_t now) {
        if (event.empty()) throw BadRequest("no event id");
        Transaction transaction(*db);
        Statement& find = db->Prepare(
            "SELECT body FROM shared_rows WHERE player_id = ? AND table_name = 'event_state' AND row_id = ?");
        find.Bind(1, player).Bind(2, event);
        if (find.Step()) {
            // Registered already: the same row again.
            Json row = ParseJson(find.Text(0));
            find.Reset();
            transaction.Commit();
            return Ok(row);
        }
        find.Reset();
        Statement& count = db->Prepare("SELECT COUNT(*) FROM shared_rows WHERE table_name = 'event_state' AND row_id = ?");
        count.Bind(1, event);
        // Counted while dbMutex is held, so two registrations cannot see the same number.
        int64_t registered = count.Step() ? count.Int(0) : 0;
        count.Reset();
        Json row;
        row["id"] = event;
        row["score"] = 0;
        row["progressionIndex"] = 0;
        row["playerName"] = name;
        // Buckets fill one after the other: with a size of 50, the first 50 players get bucket 1
        // and the next one bucket 2. The max keeps a size of 0 or less from dividing by zero.
        row["bucket"] = registered / std::max(1, options.eventBucketSize) + 1;
        row["isConcluded"] = false;
        // Writer 0 belongs to no token, as SQLite's automatic row numbers start at 1, so the new
        // row reaches all the player's devices, this one included.
        SaveShared(player, "event_state", event, Text(row), NextChange(now), 0);
        transaction.Commit();
        return Ok(row);
    }

    Result EventTop(int64_t, const std::string& event, const std::string& bucketText) {
        std::optional<int64_t> bucket = ParseInt(bucketText);
        if (!bucket) throw BadRequest("the bucket is not a number");
        std::vector<Line> lines = BucketLines(event, *bucket);
        Json top = Json::array();
        for (std::size_t i = 0; i < lines.size() && i < static_cast<std::size_t>(kEventTopLines); ++i)
            top.push_back(LineJson(lines[i], static_cast<int64_t>(i) + 1));
        return Ok(Json{{"topLeaderboard", top}});
    }

    Result EventNeighbors(int64_t player, const std::string& event, const std::string& bucketText, const Query& query) {
        std::optional<int64_t> bucket = ParseInt(bucketText);
        std::optional<int64_t> score = ParseInt(query.Raw("score"));
        if (!bucket || !score) throw BadRequest("the bucket or the score is not a number");
        std::vector<Line> lines = BucketLines(event, *bucket);
        // The device's score is the newest: it ranks the player, whether uploaded or not.
        std::string name;
        // The stored line is taken out so that the player appears once, with the score from the
        // query. A player not in the bucket is ranked too, under the name saved by a social link.
        auto own = std::find_if(lines.begin(), lines.end(), [&](const Line& line) { return line.player == player; });
        if (own != lines.end()) {
            name = own->name;
            lines.erase(own);
        } else {
            Statement& read = db->Prepare("SELECT name FROM players WHERE id = ?");
            read.Bind(1, player);
            if (read.Step()) name = read.Text(0);
            read.Reset();
        }
        Line self{player, *score, name};
        // Finds the first line that ranks below the player. With scores 90, 70, 50 and 30 and an
        // own score of 60, the index is 2, the rank 3, and the lines returned are 90, 70, 60, 50
        // and 30.
        auto at = std::find_if(lines.begin(), lines.end(), [&](const Line& line) {
            return line.score < self.score || (line.score == self.score && line.player > self.player);
        });
        // Taken before the insert, which makes `at` invalid.
        std::size_t index = static_cast<std::size_t>(at - lines.begin());
        lines.insert(at, self);
        // The test comes before the subtraction because the index is unsigned and would wrap
        // around for the first two places.
        std::size_t first = index >= kEventNeighboursAround ? index - kEventNeighboursAround : 0;
        std::size_t last = std::min(lines.size(), index + kEventNeighboursAround + 1);
        Json neighbours = Json::array();
        for (std::size_t i = first; i < last; ++i) neighbours.push_back(LineJson(lines[i], static_cast<int64_t>(i) + 1));
        return Ok(Json{{"neighborsLeaderboard", neighbours}, {"rank", static_cast<int64_t>(index) + 1}});
    }

    // ---- teams ----

    struct Team {
        // A team as it stands today: the score is 0 if its last addition was on another day, and
        // `fans` is counted from the members and stored nowhere.
        std::string id, name, country;
        Json assets, properties;
        int64_t score = 0;
        int64_t fans = 0;
    };

    std::optional<Team> FindTeam(const std::string& id, int64_t now) {
        // A score of 120 from yesterday reads as 0 today without any job that resets it; the old
        // number stays in the row until the next addition.
        Statement& read = db->Prepare(
            "SELECT id, name, country, assets, properties, " + Bounded("CASE WHEN score_day = ? THEN score ELSE 0 END") +
            ", "
            "(SELECT COUNT(*) FROM team_members WHERE team_id = teams.id) FROM teams WHERE id = ?");
        read.Bind(1, UtcDay(now)).Bind(2, id);
        std::optional<Team> team;
        if (read.Step())
            team = Team{read.Text(0), read.Text(1), read.Text(2), ParseJson(read.Text(3)), ParseJson(read.Text(4)),
                        read.Int(5), read.Int(6)};
        read.Reset();
        return team;
    }

    // The SQL must select team ids and use ?1 for today's day; `values` are bound from ?2 on. The
    // ids are read to the end first, then each team is loaded through FindTeam, so lists and
    // single teams show the same numbers in the order of the query.
    std::vector<Team> Teams(const std::string& sql, const std::vector<std::string>& values, int64_t now) {
        std::vector<std::string> ids;
        Statement& read = db->Prepare(sql);
        read.Bind(1, UtcDay(now));
        for (std::size_t i = 0; i < values.size(); ++i) read.Bind(static_cast<int>(i) + 2, values[i]);
        while (read.Step()) ids.push_back(read.Text(0));
        read.Reset();
        std::vector<Team> teams;
        for (const std::string& id : ids)
            if (std::optional<Team> team = FindTeam(id, now)) teams.push_back(*team);
        return teams;
    }

    static Json InfoJson(const Team& team) {
        return Json{{"id", team.id},
                    {"name", team.name},
                    {"fansCount", team.fans},
                    {"countryId", team.country},
                    {"assets", team.assets}};
    }

    static Json TeamJson(const Team& team) {
        return Json{{"id", team.id},          {"teamInfo", InfoJson(team)}, {"fansCount", team.fans},
                    {"score", team.score},    {"rankChange", 0},            {"properties", team.properties}};
    }

    Json MemberJson(const Team& team, int64_t player, int64_t now) {
        // Gives null when the player has no member row. The team is passed in, so its fan count is
        // as fresh as the caller's copy.
        Statement& read = db->Prepare(
            "SELECT name, image, " + Bounded("CASE WHEN score_day = ? THEN score ELSE 0 END") +
            " FROM team_members WHERE player_id = ?");
        read.Bind(1, UtcDay(now)).Bind(2, player);
        Json member;
        if (read.Step())
            member = Json{{"teamInfo", InfoJson(team)}, {"id", player},          {"score", read.Int(2)},
                          {"fansCount", team.fans},     {"playerName", read.Text(0)}, {"playerImage", read.Text(1)}};
        read.Reset();
        return member;
    }

    // Stores the team only: the creator becomes a member by joining, and a new team has no fans
    // until then. An id that already exists returns that team as it is, without applying the data
    // sent.
    Result TeamAdd(int64_t player, const Json& data, int64_t now) {
        if (!data.is_object()) throw BadRequest("the team is not a JSON object");
        Json info = data.value("teamInfo", Json::object());
        if (!info.is_object()) throw BadRequest("\"teamInfo\" is not an object");
        // A missing text or one of the wrong type is taken as empty and does not refuse the team.
        auto text = [](const Json& object, const char* key) {
            Json value = object.value(key, Json(""));
            return value.is_string() ? value.get<std::string>() : std::string();
        };
        std::string id = text(data, "id");
        const std::string name = text(info, "name");
        Json assets = info.value("assets", Json::array());
        Json properties = data.value("properties", Json::array());
        if (!assets.is_array() || !properties.is_array()) throw BadRequest("\"assets\" or \"properties\" is not an array");
        Transaction transaction(*db);
        // A repeated send finds the team it made the first time.
        if (id.empty()) {
            Statement& find = db->Prepare("SELECT id FROM teams WHERE created_by = ? AND name = ?");
            find.Bind(1, player).Bind(2, name);
            if (find.Step()) id = find.Text(0);
            find.Reset();
        }
        if (id.empty() || !FindTeam(id, now)) {
            // The id column is unique and must be filled, but the row number that will be the id
            // is not known before the insert. A random token holds the place until the UPDATE
            // below, in the same transaction.
            db->Prepare(
                  "INSERT INTO teams (id, name, country, assets, properties, created_by) VALUES (?, ?, ?, ?, ?, ?)")
                .Bind(1, id.empty() ? "pending:" + NewToken() : id)
                .Bind(2, name)
                .Bind(3, text(info, "countryId"))
                .Bind(4, Text(assets))
                .Bind(5, Text(properties))
                .Bind(6, player)
                .Run();
            if (id.empty()) {
                // A made-up id is the row's number: path-safe.
                id = std::to_string(db->LastInsertId());
                db->Prepare("UPDATE teams SET id = ? WHERE seq = ?").Bind(1, id).Bind(2, db->LastInsertId()).Run();
            }
        }
        std::optional<Team> team = FindTeam(id, now);
        transaction.Commit();
        return Ok(TeamJson(*team));
    }

    Result TeamJoin(int64_t player, const std::string& id, const std::string& name, const std::string& image,
                    int64_t now) {
        Transaction transaction(*db);
        std::optional<Team> team = FindTeam(id, now);
        if (!team) return Error(404, "no team " + id, now);
        Statement& current = db->Prepare("SELECT team_id FROM team_members WHERE player_id = ?");
        current.Bind(1, player);
        std::optional<std::string> was;
        if (current.Step()) was = current.Text(0);
        current.Reset();
        // Joining the same team again updates name and image and keeps the score.
        if (was == id) {
            db->Prepare("UPDATE team_members SET name = ?, image = ? WHERE player_id = ?")
                .Bind(1, name)
                .Bind(2, image)
                .Bind(3, player)
                .Run();
        } else {
            // Joining another team starts the player's score there from nothing.
            db->Prepare(
                  "INSERT OR REPLACE INTO team_members (player_id, team_id, name, image, score, score_day) "
                  "VALUES (?, ?, ?, ?, 0, '')")
                .Bind(1, player)
                .Bind(2, id)
                .Bind(3, name)
                .Bind(4, image)
                .Run();
        }
        // Loaded again because the fan count may have changed with the new member.
        team = FindTeam(id, now);
        Json member = MemberJson(*team, player, now);
        transaction.Commit();
        return Ok(member);
    }

    Result TeamSearch(const std::string& prefix, int64_t now) {
        // Compares the start of the name with the text, so "%" and "_" have no special meaning as
        // they would with LIKE. An empty text matches every team. SQLite's own lower() changes
        // ASCII letters only.
        std::vector<Team> teams = Teams(
            "SELECT id FROM teams WHERE substr(lower(name), 1, length(?2)) = lower(?2) "
            "ORDER BY CASE WHEN score_day = ?1 THEN score ELSE 0 END DESC, lower(name), seq LIMIT " +
                std::to_string(kTeamListLimit),
            {prefix}, now);
        Json list = Json::array();
        for (const Team& team : teams) list.push_back(TeamJson(team));
        return Ok(list);
    }

    Result TeamLeaderboard(int64_t now) {
        // Teams with equal scores are ordered by age, the older first, since "seq" rises with each
        // new team.
        std::vector<Team> teams = Teams(
            "SELECT id FROM teams ORDER BY CASE WHEN score_day = ?1 THEN score ELSE 0 END DESC, seq LIMIT " +
                std::to_string(kTeamListLimit),
            {}, now);
        Json list = Json::array();
        for (const Team& team : teams) list.push_back(TeamJson(team));
        return Ok(list);
    }

    std::vector<int64_t> MembersByScore(const std::string& id, int64_t now, int limit) {
        std::vector<int64_t> members;
        // A score from another day sorts as 0, and equal scores are ordered by the lower player
        // id. The numbered parameters are bound by their numbers, not by where they stand in the
        // text.
        Statement& read = db->Prepare(
            "SELECT player_id FROM team_members WHERE team_id = ?2 "
            "ORDER BY CASE WHEN score_day = ?1 THEN score ELSE 0 END DESC, player_id LIMIT ?3");
        read.Bind(1, UtcDay(now)).Bind(2, id).Bind(3, static_cast<int64_t>(limit));
        while (read.Step()) members.push_back(read.Int(0));
        read.Reset();
        return members;
    }

    Result TeamPlayers(const std::string& id, int64_t now) {
        std::optional<Team> team = FindTeam(id, now);
        if (!team) return Error(404, "no team " + id, now);
        Json list = Json::array();
        for (int64_t member : MembersByScore(id, now, kTeamListLimit)) list.push_back(MemberJson(*team, member, now));
        return Ok(list);
    }

    Result TeamTop(const std::string& id, const std::string& country, int64_t now) {
        if (!FindTeam(id, now)) return Error(404, "no team " + id, now);
        Json players = Json::array();
        // Ids go out as strings here, while the member lists give them as numbers.
        for (int64_t member : MembersByScore(id, now, kTopIds)) players.push_back(std::to_string(member));
        Json teams = Json::array();
        for (const Team& team : Teams("SELECT id FROM teams WHERE country = ?2 "
                                      "ORDER BY CASE WHEN score_day = ?1 THEN score ELSE 0 END DESC, seq LIMIT " +
                                          std::to_string(kTopIds),
                                      {country}, now))
            teams.push_back(team.id);
        return Ok(Json{{"topPlayers", players}, {"topTeams", teams}});
    }

    Result TeamGet(const std::string& id, int64_t now) {
        std::optional<Team> team = FindTeam(id, now);
        if (!team) return Error(404, "no team " + id, now);
        return Ok(TeamJson(*team));
    }

    Result TeamScore(int64_t player, const std::string& id, const Query& query, int64_t now) {
        std::optional<int64_t> score = ParseInt(query.Raw("score"));
        // The limits match those of Bounded, so the sum of a stored score and an addition stays
        // far inside SQLite's 64-bit integers. Negative scores are accepted.
        if (!score || *score < INT32_MIN || *score > INT32_MAX) throw BadRequest("the score is not a 32-bit number");
        Transaction transaction(*db);
        std::optional<Team> team = FindTeam(id, now);
        if (!team) return Error(404, "no team " + id, now);
        Statement& member = db->Prepare("SELECT team_id, last_add, last_add_at FROM team_members WHERE player_id = ?");
        member.Bind(1, player);
        if (!member.Step() || member.Text(0) != id) {
            member.Reset();
            return Error(400, "the player is not in team " + id, now);
        }
        // After 20 at second 100, another 20 at second 104 is taken as a repeat and one at 106
        // counts. A repeat does not move last_add_at, so the time runs from the addition that
        // counted. The reply gives the team's score in both cases.
        bool repeated = member.Int(1) == *score && now - member.Int(2) <= kScoreRepeatSeconds;
        member.Reset();
        if (!repeated) {
            const std::string day = UtcDay(now);
            // A score from an earlier day starts again from zero: 120 from yesterday plus 20
            // becomes 20 with today's day. The parameters are numbered because the day is used
            // twice. The member's score below follows the same rule, in the same transaction.
            db->Prepare(
                  "UPDATE teams SET score = " + Bounded("CASE WHEN score_day = ?1 THEN score ELSE 0 END + ?2") +
                  ", score_day = ?1 "
                  "WHERE id = ?3")
                .Bind(1, day)
                .Bind(2, *score)
                .Bind(3, id)
                .Run();
            db->Prepare(
                  "UPDATE team_members SET score = " + Bounded("CASE WHEN score_day = ?1 THEN score ELSE 0 END + ?2") +
                  ", score_day = ?1, "
                  "last_add = ?2, last_add_at = ?3 WHERE player_id = ?4")
                .Bind(1, day)
                .Bind(2, *score)
                .Bind(3, now)
                .Bind(4, player)
                .Run();
        }
        team = FindTeam(id, now);
        transaction.Commit();
        return Ok(Json{{"score", team->score}});
    }

    // ---- reports ----

    Result Report(int64_t player, const std::string& kind, const std::string& body, int64_t now) {
        Transaction transaction(*db);
        db->Prepare("INSERT INTO reports (player_id, kind, body, received) VALUES (?, ?, ?, ?)")
            .Bind(1, player)
            .Bind(2, kind)
            .Bind(3, body)
            .Bind(4, IsoUtc(now))
            .Run();
        // With 1500 as the newest number, rows up to 500 go and 501 to 1500 stay. Below 1000
        // reports the limit is not positive and nothing is deleted.
        db->Prepare("DELETE FROM reports WHERE seq <= ?").Bind(1, db->LastInsertId() - kKeptReports).Run();
        transaction.Commit();
        return Ok(Json::object());
    }
};

GameServer::GameServer(GameServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

// The transport's handler refers to this object, so it has to be stopped before the members go.
GameServer::~GameServer() { Stop(); }

void GameServer::Start() {
    // A second call while running does nothing. After Stop the server may be started again.
    if (impl_->http) return;
    {
        std::lock_guard lock(impl_->dbMutex);
        if (impl_->options.databasePath.empty()) throw std::runtime_error("no database file given");
        // The order matters: the schema must exist before Migrate alters it, stamps are read once
        // their unit is settled, and the config folder is stored last. On a failure the database
        // is closed again and nothing listens yet.
        try {
            impl_->db = std::make_unique<Database>(impl_->options.databasePath);
            impl_->db->Execute(kSchema);
            Migrate(*impl_->db);
            impl_->ReadLastChange();
            impl_->HashClearTokens();
            impl_->LoadContentFolder();
        } catch (const SqliteError& failure) {
            impl_->db.reset();
            throw std::runtime_error("the database " + impl_->options.databasePath + ": " + failure.what());
        } catch (...) {
            impl_->db.reset();
            throw;
        }
    }
    HttpServerOptions transport;
    transport.workers = impl_->options.workers;
    transport.requestTimeout = impl_->options.requestTimeout;
    transport.idleTimeout = impl_->options.idleTimeout;
    auto http = std::make_unique<HttpServer>([this](const HttpRequest& request) { return impl_->Handle(request); },
                                             transport);
    // http is kept only after Listen has returned, so when it throws the server still counts as
    // not started and Start can be called again. The stored port is the one Listen reports, which
    // is what Port and BaseUrl give out.
    impl_->port = http->Listen(impl_->options.host, impl_->options.port);
    impl_->http = std::move(http);
}

void GameServer::Stop() {
    if (!impl_->http) return;
    // The transport stops first because its requests use the database. The lock then keeps the
    // close apart from SetConfigTable, which finds no database afterwards and throws.
    impl_->http->Stop();
    impl_->http.reset();
    std::lock_guard lock(impl_->dbMutex);
    impl_->db.reset();
}

int GameServer::Port() const { return impl_->port; }

std::string GameServer::BaseUrl() const {
    return "http://" + impl_->options.host + ":" + std::to_string(impl_->port) + "/";
}

void GameServer::SetFault(Endpoint endpoint, Fault fault) {
    std::lock_guard lock(impl_->switchMutex);
    // Zero removes a fault that was set. A positive count is the number of requests it affects,
    // and a negative one lasts until it is cleared. A new fault replaces the old one for that
    // endpoint, along with its remaining count.
    if (fault.times == 0) {
        impl_->faults.erase(endpoint);
        return;
    }
    impl_->faults[endpoint] = std::move(fault);
}

void GameServer::ClearFault(Endpoint endpoint) {
    std::lock_guard lock(impl_->switchMutex);
    impl_->faults.erase(endpoint);
}

void GameServer::ClearFaults() {
    std::lock_guard lock(impl_->switchMutex);
    impl_->faults.clear();
}

std::vector<JournalEntry> GameServer::Journal() const {
    std::lock_guard lock(impl_->switchMutex);
    // A copy, so the caller can read it while requests go on being recorded.
    return {impl_->journal.begin(), impl_->journal.end()};
}

void GameServer::ClearJournal() {
    std::lock_guard lock(impl_->switchMutex);
    impl_->journal.clear();
    // Goes to zero together with the entries; a size left over would make Record push out new
    // entries too early.
    impl_->journalSize = 0;
}

void GameServer::SetConfigTable(const std::string& table, const std::string& rowsJson) {
    std::lock_guard lock(impl_->dbMutex);
    // Needs a running server, since there is no database before Start or after Stop. The rows
    // replace the whole table, and for "event_config" the rolling patterns too.
    if (!impl_->db) throw std::logic_error("SetConfigTable before Start");
    if (!ValidName(table)) throw std::invalid_argument("bad config table name \"" + table + "\"");
    Json rows;
    try {
        rows = ParseJson(rowsJson);
    } catch (const std::invalid_argument& failure) {
        throw std::invalid_argument(std::string("the rows are not JSON: ") + failure.what());
    }
    impl_->StoreConfigTable(table, rows, impl_->Now());
}

}  // namespace zintar::gameserver
