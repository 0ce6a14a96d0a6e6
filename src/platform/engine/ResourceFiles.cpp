/*
 * Turns resource paths into text assets and object templates. A template description goes through
 * two stages: ReadObject and ReadComponent check the whole JSON tree and copy it into plain
 * entries, throwing TemplateError at the first mistake, and BuildObject later makes scene objects
 * from those entries, logging a component that fails and carrying on. The two are joined by the
 * builder closure from ReadTemplate, which Resources runs at the first load. Component names are
 * resolved at build time through the map in Factories, so types must be registered before a
 * template is first loaded, though not before it is added.
 */
#include "platform/engine/ResourceFiles.h"

#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/OutsideJson.h"

namespace engine {

namespace {

// Deepest nesting of children a template description may have.
constexpr int MaxTemplateDepth = 64;

struct TypeEntry {
    ComponentTypes::Factory factory;
    ComponentTypes::Placement placement;
};

// The map is made at the first call, so a registration during static initialisation finds it
// ready. std::less<> lets a string_view be looked up without building a string.
std::map<std::string, TypeEntry, std::less<>>& Factories() {
    static std::map<std::string, TypeEntry, std::less<>> factories;
    return factories;
}

// "Framework/Config/logger" gives "logger"; a path with no slash is returned whole.
std::string LastName(std::string_view path) {
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// --- template descriptions ---

struct ComponentEntry {
    std::string type;
    bool enabled = true;
    nlohmann::json settings = nlohmann::json::object();
};

// An empty optional means the key was not given, and BuildObject then leaves the object's own tag,
// layer or transform value alone.
struct ObjectEntry {
    std::string name;
    bool active = true;
    std::optional<std::string> tag;
    std::optional<nlohmann::json> layer;
    std::optional<Vector3> position;
    std::optional<Vector3> rotation;
    std::optional<Vector3> scale;
    std::vector<ComponentEntry> components;
    std::vector<ObjectEntry> children;
};

// `where` is the trail to the faulty part, such as root.children[1].components[0]. Because this
// never returns, the readers can use a value right after its check.
[[noreturn]] void Malformed(const std::string& path, const std::string& where, const std::string& what) {
    throw TemplateError("template '" + path + "', " + where + ": " + what);
}

// The keys inside "settings" are not checked here: only the factory and the placement step know
// them, and PlaceComponents reports the leftovers.
ComponentEntry ReadComponent(const std::string& path, const nlohmann::json& c, const std::string& where) {
    if (!c.is_object()) Malformed(path, where, "a component must be a JSON object");
    ComponentEntry entry;
    bool typed = false;
    for (const auto& [key, value] : c.items()) {
        if (key == "type") {
            if (!value.is_string() || value.get<std::string>().empty())
                Malformed(path, where, "\"type\" must be a non-empty string");
            entry.type = value.get<std::string>();
            typed = true;
        } else if (key == "enabled") {
            if (!value.is_boolean()) Malformed(path, where, "\"enabled\" must be true or false");
            entry.enabled = value.get<bool>();
        } else if (key == "settings") {
            if (!value.is_object()) Malformed(path, where, "\"settings\" must be an object");
            entry.settings = value;
        } else {
            Malformed(path, where, "unknown key \"" + key + "\"");
        }
    }
    if (!typed) Malformed(path, where, "a component needs a \"type\"");
    return entry;
}

// Two numbers (z from `missingZ`) or three; `three` asks for exactly three.
Vector3 ReadVector(const std::string& path, const nlohmann::json& value, const std::string& where,
                   const std::string& key, float missingZ, bool three = false) {
    const bool sized = value.is_array() && (value.size() == 3 || (!three && value.size() == 2));
    if (!sized) Malformed(path, where, "\"" + key + (three ? "\" must be a number or three numbers" : "\" must be two or three numbers"));
    // The third slot keeps missingZ when only two numbers are given: [2, 3] becomes (2, 3, 1) for
    // a scale and (2, 3, 0) for a position. The size check above keeps i below 3.
    float v[3] = {0, 0, missingZ};
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) Malformed(path, where, "\"" + key + "\" must hold numbers");
        v[i] = value[i].get<float>();
    }
    return {v[0], v[1], v[2]};
}

ObjectEntry ReadObject(const std::string& path, const nlohmann::json& j, const std::string& where,
                       std::string defaultName, int depth) {
    // The root is at depth 0, so 64 levels of children pass and the 65th throws. This also bounds
    // the recursion of BuildObject, which walks the same tree.
    if (depth > MaxTemplateDepth) Malformed(path, where, "nested deeper than " + std::to_string(MaxTemplateDepth));
    if (!j.is_object()) Malformed(path, where, "an object description must be a JSON object");
    ObjectEntry entry;
    entry.name = std::move(defaultName);
    for (const auto& [key, value] : j.items()) {
        if (key == "name") {
            if (!value.is_string()) Malformed(path, where, "\"name\" must be a string");
            entry.name = value.get<std::string>();
        } else if (key == "active") {
            if (!value.is_boolean()) Malformed(path, where, "\"active\" must be true or false");
            entry.active = value.get<bool>();
        } else if (key == "tag") {
            if (!value.is_string()) Malformed(path, where, "\"tag\" must be a string");
            entry.tag = value.get<std::string>();
        } else if (key == "layer") {
            // An unsigned value too large for long long converts to a negative number and fails
            // the >= 0 test; a float such as 5.0 is refused too. Whether a layer name exists is
            // not checked here, so an unknown one does not reject the template.
            if (!value.is_string() && !(value.is_number_integer() && value.get<long long>() >= 0 &&
                                        value.get<long long>() < LayerMask::LayerCount))
                Malformed(path, where, "\"layer\" must be a layer name or an index from 0 to 31");
            entry.layer = value;
        } else if (key == "position" || key == "scale") {
            entry.*(key == "position" ? &ObjectEntry::position : &ObjectEntry::scale) =
                ReadVector(path, value, where, key, key == "scale" ? 1.0f : 0.0f);
        } else if (key == "rotation") {
            // A number is the 2D angle about z; three numbers are Euler angles.
            entry.rotation = value.is_number() ? Vector3{0, 0, value.get<float>()}
                                               : ReadVector(path, value, where, key, 0.0f, true);
        } else if (key == "components") {
            if (!value.is_array()) Malformed(path, where, "\"components\" must be an array");
            for (std::size_t i = 0; i < value.size(); ++i)
                entry.components.push_back(
                    ReadComponent(path, value[i], where + ".components[" + std::to_string(i) + "]"));
        } else if (key == "children") {
            if (!value.is_array()) Malformed(path, where, "\"children\" must be an array");
            for (std::size_t i = 0; i < value.size(); ++i)
                entry.children.push_back(ReadObject(path, value[i], where + ".children[" + std::to_string(i) + "]",
                                                    "New Game Object", depth + 1));
        } else {
            // A misspelt key such as "postion" makes the whole template fail, whereas an unknown
            // setting of a component only brings a warning.
            Malformed(path, where, "unknown key \"" + key + "\"");
        }
    }
    return entry;
}

// A component made and on its object, waiting for its placement step.
struct Added {
    std::shared_ptr<Component> component;
    std::string type;
    // The same settings the factory read, so the record of keys already asked for carries over to
    // the placement step.
    ComponentSettings settings;
};

std::vector<Added> AddComponents(const std::string& path, SceneObject& object,
                                 const std::vector<ComponentEntry>& components) {
    std::vector<Added> added;
    for (const auto& entry : components) {
        // Tested before Create, which returns nullptr both for an unknown type and for a factory
        // that made nothing; the two get different messages.
        if (!ComponentTypes::IsRegistered(entry.type)) {
            Debug::LogError("template '" + path + "': the component type '" + entry.type + "' is not registered; '" +
                            object.name() + "' is built without it");
            continue;
        }
        std::shared_ptr<Component> component;
        // ComponentSettings has no default constructor and its constructor can throw, so it is
        // filled inside the try block but outlives it.
        std::optional<ComponentSettings> settings;
        try {
            settings.emplace(entry.type, entry.settings);
            component = ComponentTypes::Create(entry.type, *settings);
        } catch (const std::exception& e) {
            Debug::LogError("template '" + path + "': " + entry.type + " on '" + object.name() +
                            "' is left out: " + e.what());
            continue;
        }
        if (!component) {
            Debug::LogError("template '" + path + "': the factory of " + entry.type + " made nothing");
            continue;
        }
        object.AddComponent(component);
        if (!entry.enabled) component->SetEnabled(false);
        added.push_back({component, entry.type, std::move(*settings)});
    }
    return added;
}

void PlaceComponents(const std::string& path, const SceneObject& object, const std::vector<Added>& added) {
    for (const auto& a : added) {
        try {
            ComponentTypes::Place(a.type, *a.component, a.settings);
        } catch (const std::exception& e) {
            Debug::LogError("template '" + path + "': " + a.type + " on '" + object.name() +
                            "' could not be placed: " + e.what());
        }
        // Asked only after placement, because a key may be read by either step; any earlier, a key
        // that only the placement reads would be reported as unknown.
        for (const auto& key : a.settings.UnreadKeys())
            Debug::LogWarning("template '" + path + "': " + a.type + " has no setting '" + key + "'; ignored");
    }
}

void BuildObject(const std::string& path, SceneObject& object, const ObjectEntry& entry) {
    if (!entry.active) object.SetActive(false);
    if (entry.tag) object.SetTag(*entry.tag);
    if (entry.layer) {
        const int layer = entry.layer->is_string() ? LayerMask::NameToLayer(entry.layer->get<std::string>())
                                                   : entry.layer->get<int>();
        // A negative layer can only come from a name, since ReadObject refused negative indexes;
        // that is why the message may read the JSON as a string.
        if (layer < 0)
            Debug::LogError("template '" + path + "': no layer is named '" + entry.layer->get<std::string>() + "'; '" +
                            object.name() + "' stays on its layer");
        else
            object.SetLayer(layer);
    }
    if (entry.position) object.transform().SetLocalPosition(*entry.position);
    if (entry.rotation) object.transform().SetLocalEulerAngles(*entry.rotation);
    if (entry.scale) object.transform().SetLocalScale(*entry.scale);
    const auto added = AddComponents(path, object, entry.components);
    // Each child is finished, placement included, before the next sibling starts. With A holding
    // B, which holds C, placement runs for C, then B, then A.
    for (const auto& child : entry.children)
        BuildObject(path, *SceneObject::Create(child.name, &object.transform()), child);
    // Has to stay last: a placement step may look for objects below this one, which exist only
    // after the loop.
    PlaceComponents(path, object, added);
}

// --- files ---

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // For an empty file this sets the fail bit on `text`, not on `in`, so the result is an empty
    // string and not nullopt.
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

bool Checked(std::string_view path) {
    std::string reason;
    if (ResourceFiles::IsValidPath(path, &reason)) return true;
    Debug::LogError("Resources: refused the path '" + std::string(path) + "': " + reason);
    return false;
}

// The file for the (checked) path with the suffix, when it exists inside the
// resources folder; a symbolic link that leads outside is refused.
std::optional<std::filesystem::path> ResourceFile(std::string_view path, std::string_view suffix) {
    const auto root = ResourceFiles::Root();
    auto file = root / (std::string(path) + std::string(suffix));
    std::error_code ec;
    // A missing file is not logged: LoadText tries one suffix after another, so a miss is normal.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    const auto realRoot = std::filesystem::weakly_canonical(root, ec);
    if (ec) return std::nullopt;
    const auto realFile = std::filesystem::weakly_canonical(file, ec);
    if (ec) return std::nullopt;
    const auto relative = realFile.lexically_relative(realRoot);
    // Whole path parts are compared, so a sibling folder named resources2 is not taken for
    // resources: its relative path starts with "..". An empty result means that no relative path
    // could be formed.
    if (relative.empty() || *relative.begin() == "..") {
        Debug::LogError("Resources: '" + std::string(path) + "' leads outside the resources folder; refused");
        return std::nullopt;
    }
    return file;
}

}  // namespace

// --- ComponentSettings ---

ComponentSettings::ComponentSettings(std::string typeName, nlohmann::json values)
    : typeName_(std::move(typeName)), values_(std::move(values)) {
    if (values_.is_null()) values_ = nlohmann::json::object();
    if (!values_.is_object()) throw TemplateError("the settings of " + typeName_ + " must be an object");
}

// Finding a key marks it as read, even when only Has asked, which is why read_ is mutable. The
// returned pointer leads into values_ and must not outlive this object.
const nlohmann::json* ComponentSettings::Find(std::string_view key) const {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) return nullptr;
    read_.insert(std::string(key));
    return &*it;
}

bool ComponentSettings::Has(std::string_view key) const { return Find(key) != nullptr; }

std::vector<std::string> ComponentSettings::UnreadKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : values_.items())
        if (!read_.contains(key)) keys.push_back(key);
    return keys;
}

// Where this is caught decides the outcome: thrown from a factory, AddComponents leaves the
// component out; thrown from a placement step, PlaceComponents logs it and the component stays.
void ComponentSettings::Refuse(std::string_view key, const nlohmann::json& value) const {
    throw TemplateError("the setting '" + std::string(key) + "' of " + typeName_ + " cannot take " + OutsideJson::Excerpt(OutsideJson::Dump(value)));
}

// --- ComponentTypes ---

void ComponentTypes::Register(std::string name, Factory factory) { Register(std::move(name), std::move(factory), {}); }

void ComponentTypes::Register(std::string name, Factory factory, Placement placement) {
    if (name.empty()) throw std::invalid_argument("ComponentTypes::Register: empty name");
    if (!factory) throw std::invalid_argument("ComponentTypes::Register: no factory for " + name);
    // Both parts are replaced together, so registering a name again without a placement also drops
    // the earlier placement.
    Factories()[std::move(name)] = {std::move(factory), std::move(placement)};
}

bool ComponentTypes::IsRegistered(std::string_view name) { return Factories().find(name) != Factories().end(); }

std::shared_ptr<Component> ComponentTypes::Create(std::string_view name, const ComponentSettings& settings) {
    auto it = Factories().find(name);
    if (it == Factories().end()) return nullptr;
    // A copy: the factory may register types itself.
    auto factory = it->second.factory;
    return factory(settings);
}

void ComponentTypes::Place(std::string_view name, Component& component, const ComponentSettings& settings) {
    auto it = Factories().find(name);
    if (it == Factories().end() || !it->second.placement) return;
    // Copied like the factory: a placement that registers its own name again would otherwise
    // replace the function being run.
    auto placement = it->second.placement;
    placement(component, settings);
}

void ComponentTypes::ResetForTests() { Factories().clear(); }

// --- ResourceFiles ---

std::filesystem::path ResourceFiles::Root() { return Application::contentPath() / "resources"; }

bool ResourceFiles::IsValidPath(std::string_view path, std::string* reason) {
    auto refuse = [&](const char* why) {
        if (reason) *reason = why;
        return false;
    };
    if (path.empty()) return refuse("the path is empty");
    if (path.front() == '/') return refuse("absolute paths are not resource paths");
    for (char c : path) {
        // The cast matters where char is signed: the bytes of UTF-8 names from 0x80 up would be
        // negative and count as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return refuse("the path holds a control character");
        if (c == '\\') return refuse("'\\' is not a path separator here");
        if (c == ':') return refuse("':' is not allowed in a resource path");
    }
    std::size_t start = 0;
    // The bound is <= so that a trailing slash is noticed: for "a/" the first turn sets start to
    // 2, the size, and the second finds an empty name. For "a/b" start ends at 4, past the size of
    // 3, and the loop stops.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part.empty()) return refuse("the path has an empty name");
        if (part == "." || part == "..") return refuse("'.' and '..' are not allowed in a resource path");
        start = end + 1;
    }
    return true;
}

std::shared_ptr<const TextAsset> ResourceFiles::LoadText(std::string_view path) {
    if (!Checked(path)) return nullptr;
    for (std::string_view suffix : {".json", ".txt"}) {
        auto file = ResourceFile(path, suffix);
        // A .json that is absent or refused as a link leads on to .txt; one that exists but cannot
        // be read ends the search below instead.
        if (!file) continue;
        auto text = ReadFile(*file);
        if (!text) {
            Debug::LogError("Resources: cannot read " + file->string());
            return nullptr;
        }
        return std::make_shared<const TextAsset>(std::string(path), std::move(*text));
    }
    return nullptr;
}

void ResourceFiles::AddTemplate(std::string path, const nlohmann::json& description) {
    if (!IsValidPath(path)) throw TemplateError("template '" + path + "': not a resource path");
    // Reading comes before registering, so a malformed description throws while Resources still
    // holds whatever was there under this path.
    auto definition = ReadTemplate(path, description);
    Resources::AddTemplate(path, std::move(definition.name), std::move(definition.build));
}

ResourceFiles::TemplateDefinition ResourceFiles::ReadTemplate(const std::string& label,
                                                              const nlohmann::json& description) {
    // A std::function can be copied, so the entry tree is shared and const: copies of the builder
    // use one tree, which lives as long as the last of them. The label is captured by value for
    // later log messages.
    auto root = std::make_shared<const ObjectEntry>(ReadObject(label, description, "root", LastName(label), 0));
    return TemplateDefinition{root->name, [label, root](SceneObject& object) { BuildObject(label, object, *root); }};
}

SceneObject* ResourceFiles::LoadTemplate(std::string_view path) {
    if (!Checked(path)) return nullptr;
    // The file is read only while nothing is registered under the path, so a template from code
    // wins and a loaded description is not read again. A failed load registers nothing, so the
    // next call tries the file again.
    if (!Resources::Contains(path)) {
        auto file = ResourceFile(path, ".template.json");
        if (!file) return nullptr;
        auto text = ReadFile(*file);
        if (!text) {
            Debug::LogError("Resources: cannot read " + file->string());
            return nullptr;
        }
        try {
            AddTemplate(std::string(path), OutsideJson::Parse(*text));
        } catch (const std::exception& e) {
            Debug::LogError("Resources: the template '" + std::string(path) + "' cannot be loaded: " + e.what());
            return nullptr;
        }
    }
    return Resources::LoadTemplate(path);
}

}  // namespace engine
