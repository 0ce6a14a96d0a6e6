#pragma once
// A scene described as JSON under <content>/scenes/<name>.scene.json:
//
//   { "objects": [
//       { "name": "Controller", "active": true, "tag": "Untagged", "layer": 0,
//         "components": [ { "type": "TaskQueue", "enabled": true, "settings": { "autoStart": false } } ],
//         "children":   [ { "name": "Panel", "components": [ ... ] } ] } ] }
//
// Every key but "name" may be left out (active true, tag "Untagged", layer 0,
// no components, no children); unknown keys are refused. Component types are
// found by name in ComponentTypes, whose factories read the settings. The
// whole description is checked when it is read; a component type that is not
// registered when the scene is built, or settings its factory refuses, are
// logged on the engine's error channel and that component is left out.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class SceneObject;

// A scene description that cannot be read or is malformed.
class SceneDescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SceneDescription {
public:
    struct ComponentEntry {
        std::string type;
        bool enabled = true;
        nlohmann::json settings = nlohmann::json::object();
    };
    struct ObjectEntry {
        std::string name;
        bool active = true;
        std::string tag = "Untagged";
        int layer = 0;
        std::vector<ComponentEntry> components;
        std::vector<ObjectEntry> children;
    };

    // Deepest nesting of children a description may have.
    static constexpr int MaxDepth = 64;

    // Checks the whole description; throws SceneDescriptionError naming the
    // scene and the place of the fault.
    static SceneDescription Parse(const std::string& sceneName, const nlohmann::json& description);
    // Reads and parses the file; throws SceneDescriptionError when it is
    // missing, unreadable, not JSON or malformed.
    static SceneDescription Read(const std::string& sceneName, const std::filesystem::path& file);

    const std::string& sceneName() const { return sceneName_; }
    const std::vector<ObjectEntry>& objects() const { return objects_; }

    // Creates the objects as roots, in order. Every object and component
    // exists before any creation step runs: the roots stay inactive until the
    // whole scene is built, then take the activity the description gives them
    // one after the other (so a creation step finds later roots built but
    // still inactive).
    void Build() const;

private:
    std::string sceneName_;
    std::vector<ObjectEntry> objects_;
};

}  // namespace engine
