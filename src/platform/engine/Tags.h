#pragma once
// The project's tags: the engine's built-in ones ("Untagged", "Respawn",
// "Finish", "EditorOnly", "MainCamera", "Player", "GameController") and those
// the game defines. Looking objects up by a tag that is not defined is an
// error, as a misspelt tag should not silently find nothing.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

class UndefinedTagError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class Tags {
public:
    static bool IsDefined(std::string_view tag);
    // Adds a tag; defining one again changes nothing. Throws
    // std::invalid_argument for an empty tag.
    static void Define(std::string tag);
    // The live objects, active in the hierarchy, that carry the tag, in
    // creation order. Throws UndefinedTagError ("Tag: <tag> is not defined.").
    static std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag);
    // Back to the built-in tags.
    static void ResetForTests();
};

}  // namespace engine
