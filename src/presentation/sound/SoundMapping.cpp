/*
 * Finds the sound table in use, builds it from a JSON description where needed, and draws clip
 * paths from its lists. Map asks SoundMappingResources::Load for the game's table and then for the
 * framework's. Load answers from the registry or reads the text resource, which ReadDescription
 * turns into a table of the right class and fills through ReadLists. Both the registry and the
 * slot behind Map keep what was found, so a reset has to clear both.
 */
#include "presentation/sound/SoundMapping.h"

#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "foundation/collections/IListExtensions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/OutsideJson.h"
#include "platform/engine/ResourceFiles.h"
#include "presentation/sound/CustomSoundMapping.h"

namespace Zintar {
namespace {

std::shared_ptr<SoundMapping>& Slot() {
    static std::shared_ptr<SoundMapping> slot;
    return slot;
}

// Loaded and registered tables by name; a name found missing is not kept, so a
// later registration is seen.
std::map<std::string, std::shared_ptr<SoundMapping>, std::less<>>& Registry() {
    // The transparent comparison std::less<> lets Load search with a string_view without building
    // a string first.
    static std::map<std::string, std::shared_ptr<SoundMapping>, std::less<>> registry;
    return registry;
}

// Every standard exception thrown while parsing or filling ends here as a logged error and a null
// result. One wrong entry thus rejects the whole table, including the lists that were read
// correctly.
std::shared_ptr<SoundMapping> ReadDescription(std::string_view name, const std::string& text) {
    try {
        const auto description = engine::OutsideJson::Parse(text);
        if (!description.is_object()) throw std::invalid_argument("the description is not an object");
        const auto type = description.find("type");
        if (type == description.end() || !type->is_string())
            throw std::invalid_argument("\"type\" must be \"SoundMapping\" or \"CustomSoundMapping\"");
        // The class is chosen before the lists are read, because its Lists decides which keys are
        // valid. "GameMusic" under the type "SoundMapping" is refused as an unknown list.
        std::shared_ptr<SoundMapping> table;
        if (*type == "SoundMapping")
            table = std::make_shared<SoundMapping>();
        else if (*type == "CustomSoundMapping")
            table = std::make_shared<CustomSoundMapping>();
        else
            throw std::invalid_argument("unknown type " + engine::OutsideJson::Excerpt(engine::OutsideJson::Dump(*type)));
        // Works on a copy without "type", since ReadLists would take that key for an unknown list
        // and throw.
        auto lists = description;
        lists.erase("type");
        table->ReadLists(lists);
        return table;
    } catch (const std::exception& e) {
        engine::Debug::LogError("SoundMapping: the table \"" + std::string(name) + "\" is faulty: " + e.what());
        return nullptr;
    }
}

}  // namespace

std::shared_ptr<SoundMapping> SoundMapping::Map() {
    auto& slot = Slot();
    if (!slot) {
        slot = SoundMappingResources::Load("CustomSoundMapping");
        // Also reached when the game's table exists but is faulty, as Load returns null for that
        // too. If both fail, the slot stays empty and the next call tries again.
        if (!slot) slot = SoundMappingResources::Load("SoundMapping");
    }
    return slot;
}

std::optional<std::string> SoundMapping::GetSoundClipPathForEventType(const SoundList& list) {
    // Keeps the random draw from being made on a list with nothing in it. The list
    // {"menu_slide_in"} gives "Sounds/menu_slide_in".
    if (list.empty()) return std::nullopt;
    return "Sounds/" + IListExtensions::GetRandomItem(list);
}

// The pointers lead into this object, and ReadLists writes through them. Being virtual, it lets a
// derived table offer more names to the same reader.
std::vector<std::pair<const char*, SoundList*>> SoundMapping::Lists() {
    return {{"GeneralButtonClick", &GeneralButtonClick},
            {"MenuSlideIn", &MenuSlideIn},
            {"MenuSlideOut", &MenuSlideOut},
            {"MatchStart", &MatchStart},
            {"MatchEndList", &MatchEndList}};
}

void SoundMapping::ReadLists(const nlohmann::json& description) {
    const auto lists = Lists();
    for (const auto& [key, value] : description.items()) {
        SoundList* target = nullptr;
        for (const auto& [name, list] : lists)
            if (key == name) target = list;
        if (!target) throw std::invalid_argument("unknown list \"" + key + "\"");
        if (!value.is_array()) throw std::invalid_argument("the list \"" + key + "\" is not an array");
        // Names are gathered here and moved into the target only when the whole array is valid, so
        // a bad entry leaves this list untouched. Lists read earlier in the same call stay
        // replaced. An empty array is accepted and makes the list silent.
        SoundList names;
        for (const auto& entry : value) {
            if (!entry.is_string()) throw std::invalid_argument("the list \"" + key + "\" holds a value that is not a text");
            names.push_back(entry.get<std::string>());
        }
        *target = std::move(names);
    }
}

void SoundMapping::ResetForTests() { Slot().reset(); }

// A table that Map has already kept stays in use after a replacement here, until the slot is
// reset.
void SoundMappingResources::Add(std::string name, std::shared_ptr<SoundMapping> table) {
    if (name.empty()) throw std::invalid_argument("SoundMappingResources::Add: empty name");
    if (!table) throw std::invalid_argument("SoundMappingResources::Add: no table");
    Registry()[std::move(name)] = std::move(table);
}

std::shared_ptr<SoundMapping> SoundMappingResources::Load(std::string_view name) {
    auto& registry = Registry();
    if (const auto found = registry.find(name); found != registry.end()) return found->second;
    const auto text = engine::ResourceFiles::LoadText(name);
    if (!text) return nullptr;
    auto table = ReadDescription(name, text->text());
    // A faulty table is not kept, so each later Load reads its text again and logs the error
    // again.
    if (table) registry.emplace(std::string(name), table);
    return table;
}

// The tables kept by the two Map functions hold their own references and would survive clearing
// the registry, so they are reset as well.
void SoundMappingResources::ResetForTests() {
    Registry().clear();
    SoundMapping::ResetForTests();
    CustomSoundMapping::ResetForTests();
}

}  // namespace Zintar
