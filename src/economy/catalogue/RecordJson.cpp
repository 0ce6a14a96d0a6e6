/*
 * Holds the parts of the record mapping that need no template: the object check and the lists of
 * shared game elements.
 */
#include "economy/catalogue/RecordJson.h"

namespace Zintar::RecordJson {

// 302 is the id nlohmann itself gives a value of the wrong type.
void RequireObject(const nlohmann::json& json, const char* record) {
    if (!json.is_object())
        throw nlohmann::json::type_error::create(302, std::string(record) + " row is not a JSON object", &json);
}

void ReadElements(const nlohmann::json& json, const char* key, GameElementList& field) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return;
    // Filled aside and moved in last, so an entry that throws leaves the field untouched, while an
    // empty array does empty it.
    GameElementList list;
    for (const auto& entry : it->get_ref<const nlohmann::json::array_t&>()) {
        if (!entry.is_null()) list.push_back(std::make_shared<GameElementData>(entry.get<GameElementData>()));
    }
    field = std::move(list);
}

nlohmann::json WriteElements(const GameElementList& list) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& element : list) {
        if (element) array.push_back(*element);
    }
    return array;
}

}  // namespace Zintar::RecordJson
