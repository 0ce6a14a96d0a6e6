#pragma once
// The framework's sound table: named lists of clip names. Callers pass a list
// to the sound manager, which plays "Sounds/" + one name of it drawn at random.
//
// Tables are data resources by name ("CustomSoundMapping", "SoundMapping"),
// registered in code (SoundMappingResources::Add) or described by the text
// resource of that name (<content>/resources/<name>.json):
//   { "type": "CustomSoundMapping", "GameMusic": ["game-music", "game-music-2"] }
// "type" is "SoundMapping" or "CustomSoundMapping"; a list not given keeps its
// default. A faulty description is logged and gives no table.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Zintar {

using SoundList = std::vector<std::string>;

class SoundMapping {
public:
    SoundList GeneralButtonClick{"general_button"};
    SoundList MenuSlideIn{"menu_slide_in"};
    SoundList MenuSlideOut{"menu_slide_out"};
    SoundList MatchStart{"match_start"};
    SoundList MatchEndList{"match_start"};

    SoundMapping() = default;
    virtual ~SoundMapping() = default;

    // The framework's table: "CustomSoundMapping" when it is a table, else
    // "SoundMapping"; none when neither exists. Kept once found.
    static std::shared_ptr<SoundMapping> Map();
    // "Sounds/" + a uniformly drawn name of the list; none for an empty list.
    static std::optional<std::string> GetSoundClipPathForEventType(const SoundList& list);

    // Every list of the table by its name, in declaration order.
    virtual std::vector<std::pair<const char*, SoundList*>> Lists();
    // Reads the lists named in a description; throws std::invalid_argument for
    // an unknown list name or a list that is not an array of texts.
    void ReadLists(const nlohmann::json& description);

    // Empties the slot.
    static void ResetForTests();
};

// Data resources holding sound tables, by name.
class SoundMappingResources {
public:
    // Replaces an earlier one; throws std::invalid_argument for an empty name or no table.
    static void Add(std::string name, std::shared_ptr<SoundMapping> table);
    // The table of that name, read from its description at the first load and
    // kept; none when there is none.
    static std::shared_ptr<SoundMapping> Load(std::string_view name);
    static void ResetForTests();
};

}  // namespace Zintar
