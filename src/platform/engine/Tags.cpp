/*
 * Keeps the known tags in one list that starts with the built-in names, and checks it before
 * searching the scene's objects by tag.
 */
#include "platform/engine/Tags.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"

namespace engine {

namespace {

// Returns a fresh list each time, so a reset can restore it whatever was defined since.
std::vector<std::string> BuiltIn() {
    return {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
}

std::vector<std::string>& Defined() {
    static std::vector<std::string> tags = BuiltIn();
    return tags;
}

}  // namespace

bool Tags::IsDefined(std::string_view tag) {
    const auto& tags = Defined();
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

void Tags::Define(std::string tag) {
    if (tag.empty()) throw std::invalid_argument("Tags::Define: empty tag");
    if (!IsDefined(tag)) Defined().push_back(std::move(tag));
}

std::vector<SceneObject*> Tags::FindGameObjectsWithTag(std::string_view tag) {
    // An unknown tag throws, while a known tag that no active object carries gives an empty
    // result.
    if (!IsDefined(tag)) throw UndefinedTagError("Tag: " + std::string(tag) + " is not defined.");
    std::vector<SceneObject*> found;
    for (SceneObject* object : AllSceneObjects())
        if (object->activeInHierarchy() && object->CompareTag(tag)) found.push_back(object);
    return found;
}

void Tags::ResetForTests() { Defined() = BuiltIn(); }

}  // namespace engine
