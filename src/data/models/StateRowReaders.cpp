/*
 * Keeps one process-wide list of row readers and runs the matching ones over a row's text.
 * Register only appends; Reads collects the readers of the name under the lock, releases it,
 * parses the text once and hands the same JSON to each. A parse error or the first reader that
 * throws ends the check.
 */
#include "data/models/StateRowReaders.h"

#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/OutsideJson.h"

namespace Zintar::StateRowReaders {

namespace {

struct Entry {
    std::function<std::string()> name;
    Reader reader;
    std::optional<std::string> resolved;
};

struct Registry {
    std::mutex lock;
    std::vector<Entry> entries;
};

// Built on first use, so static initialisers in other source files can register in whatever order
// they run.
Registry& Instance() {
    static Registry registry;
    return registry;
}

}  // namespace

bool Register(std::function<std::string()> stateName, Reader reader) {
    Registry& registry = Instance();
    std::lock_guard guard(registry.lock);
    registry.entries.push_back({std::move(stateName), std::move(reader), std::nullopt});
    return true;
}

bool Reads(const std::string& stateName, const std::string& text, std::string& reason) {
    std::vector<Reader> readers;
    {
        Registry& registry = Instance();
        std::lock_guard guard(registry.lock);
        for (Entry& entry : registry.entries) {
            // Runs under the lock, so a name function must not call back into Register or Reads.
            if (!entry.resolved) entry.resolved = entry.name();
            if (*entry.resolved == stateName) readers.push_back(entry.reader);
        }
    }
    if (readers.empty()) return true;
    try {
        const nlohmann::json row = engine::OutsideJson::Parse(text.empty() ? std::string("{}") : text);
        for (const Reader& reader : readers) reader(row);
        return true;
    } catch (const std::exception& e) {
        reason = e.what();
        return false;
    }
}

}  // namespace Zintar::StateRowReaders
