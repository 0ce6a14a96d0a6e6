/*
 * Turns a scene's JSON into a checked tree of entries, then turns that tree into live objects.
 * Reading stops at the first fault with an exception, so what Parse returns has passed the
 * structural checks. Building is looser: a component that cannot be made is logged and skipped
 * while the rest goes on. Within an object the order is fixed: components are added, children are
 * filled, and only then are the components placed.
 */
#include "platform/engine/SceneDescription.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "platform/engine/Debug.h"
#include "platform/engine/OutsideJson.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/SceneObject.h"

namespace engine {

namespace {

// Walks the JSON recursively and extends `where` at each level, so a fault is reported at a path
// such as objects[0].children[2].components[1]. It keeps a reference to the scene name, which must
// outlive the reader.
class Reader {
public:
    explicit Reader(const std::string& scene) : scene_(scene) {}

    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw SceneDescriptionError("scene '" + scene_ + "': " + where + ": " + what);
    }

    SceneDescription::ObjectEntry Object(const nlohmann::json& j, const std::string& where, int depth) const {
        // Roots start at depth 0 and each child adds one, so depth 64 passes and 65 is refused.
        // Testing before the children are visited also bounds the recursion.
        if (depth > SceneDescription::MaxDepth)
            Fail(where, "nested deeper than " + std::to_string(SceneDescription::MaxDepth));
        if (!j.is_object()) Fail(where, "an object description must be a JSON object");
        SceneDescription::ObjectEntry entry;
        // Records that the key was present, because an empty string is accepted as a name.
        bool named = false;
        for (const auto& [key, value] : j.items()) {
            if (key == "name") {
                if (!value.is_string()) Fail(where, "\"name\" must be a string");
                entry.name = value.get<std::string>();
                named = true;
            } else if (key == "active") {
                if (!value.is_boolean()) Fail(where, "\"active\" must be true or false");
                entry.active = value.get<bool>();
            } else if (key == "tag") {
                if (!value.is_string() || value.get<std::string>().empty())
                    Fail(where, "\"tag\" must be a non-empty string");
                entry.tag = value.get<std::string>();
            } else if (key == "layer") {
                // The range is tested as long long before the value is narrowed to int: 4294967296
                // could otherwise become 0 and pass as a layer. A number written as 3.0 is a float
                // to the JSON library and is refused.
                if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > 31)
                    Fail(where, "\"layer\" must be an integer from 0 to 31");
                entry.layer = value.get<int>();
            } else if (key == "components") {
                if (!value.is_array()) Fail(where, "\"components\" must be an array");
                for (std::size_t i = 0; i < value.size(); ++i)
                    entry.components.push_back(Component(value[i], where + ".components[" + std::to_string(i) + "]"));
            } else if (key == "children") {
                if (!value.is_array()) Fail(where, "\"children\" must be an array");
                for (std::size_t i = 0; i < value.size(); ++i)
                    entry.children.push_back(Object(value[i], where + ".children[" + std::to_string(i) + "]", depth + 1));
            } else {
                Fail(where, "unknown key \"" + key + "\"");
            }
        }
        if (!named) Fail(where, "an object needs a \"name\"");
        return entry;
    }

    SceneDescription::ComponentEntry Component(const nlohmann::json& j, const std::string& where) const {
        if (!j.is_object()) Fail(where, "a component must be a JSON object");
        SceneDescription::ComponentEntry entry;
        bool typed = false;
        for (const auto& [key, value] : j.items()) {
            if (key == "type") {
                if (!value.is_string() || value.get<std::string>().empty())
                    Fail(where, "\"type\" must be a non-empty string");
                entry.type = value.get<std::string>();
                typed = true;
            } else if (key == "enabled") {
                if (!value.is_boolean()) Fail(where, "\"enabled\" must be true or false");
                entry.enabled = value.get<bool>();
            } else if (key == "settings") {
                // Only the shape is checked here; which keys make sense is known once the
                // component has been created and placed.
                if (!value.is_object()) Fail(where, "\"settings\" must be an object");
                entry.settings = value;
            } else {
                Fail(where, "unknown key \"" + key + "\"");
            }
        }
        if (!typed) Fail(where, "a component needs a \"type\"");
        return entry;
    }

private:
    const std::string& scene_;
};

// A component made and on its object, waiting for its placement step.
struct Added {
    std::shared_ptr<Component> component;
    std::string type;
    // Kept after creation because placement reads the same settings, and the unread keys are known
    // only after it.
    ComponentSettings settings;
};

// Makes the components in their listed order and returns the ones that succeeded, so the result
// can be shorter than the list.
std::vector<Added> AddComponents(const std::string& scene, SceneObject& object,
                                 const std::vector<SceneDescription::ComponentEntry>& components) {
    std::vector<Added> added;
    for (const auto& entry : components) {
        std::shared_ptr<Component> component;
        // Optional so that construction happens inside the try, where a throw costs just this
        // component, while the value stays in scope to be moved into the result.
        std::optional<ComponentSettings> settings;
        try {
            settings.emplace(entry.type, entry.settings);
            component = ComponentTypes::Create(entry.type, *settings);
            if (!component) {
                Debug::LogError("scene '" + scene + "': the component type '" + entry.type + "' is not registered; '" +
                                object.name() + "' is built without it");
                continue;
            }
        } catch (const std::exception& e) {
            Debug::LogError("scene '" + scene + "': " + entry.type + " on '" + object.name() + "' is left out: " + e.what());
            continue;
        }
        // Outside the try on purpose of scope: an exception from here on is not logged per
        // component but leaves Build.
        object.AddComponent(component);
        if (!entry.enabled) component->SetEnabled(false);
        added.push_back({component, entry.type, std::move(*settings)});
    }
    return added;
}

// A component whose placement throws stays on its object; only the error is logged, and the next
// one is still placed.
void PlaceComponents(const std::string& scene, const SceneObject& object, const std::vector<Added>& added) {
    for (const auto& a : added) {
        try {
            ComponentTypes::Place(a.type, *a.component, a.settings);
        } catch (const std::exception& e) {
            Debug::LogError("scene '" + scene + "': " + a.type + " on '" + object.name() +
                            "' could not be placed: " + e.what());
        }
        // Asked after placement, since a key may be read there rather than at creation. This also
        // runs when placement threw.
        for (const auto& key : a.settings.UnreadKeys())
            Debug::LogWarning("scene '" + scene + "': " + a.type + " has no setting '" + key + "'; ignored");
    }
}

void Fill(const std::string& scene, SceneObject& object, const SceneDescription::ObjectEntry& entry) {
    object.SetTag(entry.tag);
    object.SetLayer(entry.layer);
    const auto added = AddComponents(scene, object, entry.components);
    for (const auto& child : entry.children) {
        // The child hangs under its parent from the start, so it sits below the inactive root
        // while it is being filled.
        SceneObject* created = SceneObject::Create(child.name, &object.transform());
        if (!child.active) created->SetActive(false);
        Fill(scene, *created, child);
    }
    // Comes after the recursion, so placement finds the object's whole subtree built. It follows
    // that children's components are placed before their parent's.
    PlaceComponents(scene, object, added);
}

}  // namespace

SceneDescription SceneDescription::Parse(const std::string& sceneName, const nlohmann::json& description) {
    Reader reader(sceneName);
    if (!description.is_object()) reader.Fail("top", "a scene description must be a JSON object");
    SceneDescription result;
    result.sceneName_ = sceneName;
    // A description without "objects" passes and gives a scene with no objects.
    for (const auto& [key, value] : description.items()) {
        if (key != "objects") reader.Fail("top", "unknown key \"" + key + "\"");
        if (!value.is_array()) reader.Fail("top", "\"objects\" must be an array");
        for (std::size_t i = 0; i < value.size(); ++i)
            result.objects_.push_back(reader.Object(value[i], "objects[" + std::to_string(i) + "]", 0));
    }
    return result;
}

SceneDescription SceneDescription::Read(const std::string& sceneName, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneDescriptionError("scene '" + sceneName + "': cannot open " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw SceneDescriptionError("scene '" + sceneName + "': cannot read " + file.string());
    nlohmann::json json;
    try {
        json = OutsideJson::Parse(text.str());
    } catch (const OutsideJsonError& e) {
        throw SceneDescriptionError("scene '" + sceneName + "': " + file.filename().string() + " is not JSON: " + e.what());
    }
    return Parse(sceneName, json);
}

void SceneDescription::Build() const {
    // References rather than plain pointers, because activating one root may run code that
    // destroys a later one; Get is then tested for null.
    std::vector<Ref<SceneObject>> roots;
    for (const auto& entry : objects_) {
        SceneObject* root = SceneObject::Create(entry.name);
        // Must precede Fill: components added under an active root could start before their
        // siblings and children exist.
        root->SetActive(false);
        roots.emplace_back(root);
        Fill(sceneName_, *root, entry);
    }
    // roots[i] was made from objects_[i], so both lists share the index. A root described as
    // inactive is simply left as it is.
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (auto root = roots[i].Get(); root && objects_[i].active) root->SetActive(true);
}

}  // namespace engine
