#pragma once
// The realtime layer's message records and the top-ids reply of the player
// teams. A record encodes its one field alone, little-endian, with no type tag
// and no length: the receiver must know which record it expects. Decoding
// checks the length first: a buffer shorter than the field is refused and the
// record keeps its value.
#include <cstdint>
#include <string>
#include <vector>

namespace Zintar {

using DtoBytes = std::vector<unsigned char>;

class BaseDto {
public:
    virtual ~BaseDto() = default;

    DtoBytes Serialize() const;
    // False, with the record unchanged, when the bytes are too few.
    bool Desserialize(const DtoBytes& bytes);

protected:
    virtual void DoSerialize(DtoBytes& writer) const { (void)writer; }
    // Reads from the start of `reader`; false when it is too short.
    virtual bool DoDesserialize(const DtoBytes& reader) { (void)reader; return true; }

    static void WriteInt32(DtoBytes& writer, std::int32_t value);
    static bool ReadInt32(const DtoBytes& reader, std::int32_t& value);
};

class PingDto final : public BaseDto {};

class ReadyDto final : public BaseDto {
public:
    std::int32_t level = 0;

protected:
    void DoSerialize(DtoBytes& writer) const override { WriteInt32(writer, level); }
    bool DoDesserialize(const DtoBytes& reader) override { return ReadInt32(reader, level); }
};

class GameOverDto final : public BaseDto {
public:
    std::int32_t score = 0;

protected:
    void DoSerialize(DtoBytes& writer) const override { WriteInt32(writer, score); }
    bool DoDesserialize(const DtoBytes& reader) override { return ReadInt32(reader, score); }
};

class SyncRealtimeDto final : public BaseDto {
public:
    std::int32_t randomSeed = 0;

protected:
    void DoSerialize(DtoBytes& writer) const override { WriteInt32(writer, randomSeed); }
    bool DoDesserialize(const DtoBytes& reader) override { return ReadInt32(reader, randomSeed); }
};

// The JSON reply to the player teams' top-ids request, read by field name.
struct TopData {
    std::vector<std::string> topPlayers;
    std::vector<std::string> topTeams;

    // A missing field stays empty; entries that are not strings are skipped.
    // False, with both lists empty, for text that is not a JSON object.
    static bool FromJson(const std::string& text, TopData& out);
};

}  // namespace Zintar
