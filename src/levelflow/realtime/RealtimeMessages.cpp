/*
 * Turns records into bytes and back through the virtual hooks of BaseDto, and reads the top-ids
 * reply from JSON. Malformed input is reported by a false return.
 */
#include "levelflow/realtime/RealtimeMessages.h"

#include <nlohmann/json.hpp>

namespace Zintar {

DtoBytes BaseDto::Serialize() const {
    DtoBytes bytes;
    DoSerialize(bytes);
    return bytes;
}

bool BaseDto::Desserialize(const DtoBytes& bytes) { return DoDesserialize(bytes); }

// Appends the lowest byte first: 300 is 0x012C and becomes 2C 01 00 00. The unsigned copy keeps
// the shifts well defined for negative values.
void BaseDto::WriteInt32(DtoBytes& writer, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) writer.push_back(static_cast<unsigned char>((bits >> shift) & 0xFFu));
}

// Bytes after the fourth are ignored.
bool BaseDto::ReadInt32(const DtoBytes& reader, std::int32_t& value) {
    if (reader.size() < 4) return false;
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(reader[static_cast<std::size_t>(i)]) << (8 * i);
    value = static_cast<std::int32_t>(bits);
    return true;
}

bool TopData::FromJson(const std::string& text, TopData& out) {
    out = TopData{};
    // With exceptions turned off, bad text gives a discarded value, which the object test below
    // rejects.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return false;
    auto read = [&json](const char* key, std::vector<std::string>& into) {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_array()) return;
        for (const auto& entry : *it)
            if (entry.is_string()) into.push_back(entry.get<std::string>());
    };
    read("topPlayers", out.topPlayers);
    read("topTeams", out.topTeams);
    return true;
}

}  // namespace Zintar
