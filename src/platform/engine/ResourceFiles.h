#pragma once
// Resources shipped as files under <content>/resources: text assets and
// templates described as JSON, found by resource path.
//
// A resource path is relative, with '/' between non-empty names
// ("Framework/Config/logger"). Paths often come from data, so they are checked
// before they come near the file system: absolute paths, "." and "..", '\',
// ':' and control characters are refused (logged, nothing loaded), and a file
// must still lie inside the resources folder once symbolic links are followed.
//
//   - Text assets: <path>.json, else <path>.txt. Read at each load, so a file
//     added later is found by the next load.
//   - Templates: the templates registered in code (Resources::AddTemplate)
//     come first; otherwise <path>.template.json is read, checked whole and
//     registered with Resources under the path, so later loads give the same
//     dormant template object. A template is used through Instantiate.
//
// A template description:
//   { "name": "Kernel", "active": true,
//     "components": [ { "type": "TaskQueue", "enabled": true, "settings": { "autoStart": false } } ],
//     "children":   [ { "name": "Child", "components": [ ... ] } ] }
// An object may also give "tag", "layer" (an index 0..31, or a layer name;
// a name no layer has by the build is logged and the layer left as it is), and its local "position" and "scale" ([x, y] or [x, y, z];
// z defaults to 0 and 1) and "rotation" (an angle about z in degrees, or
// [x, y, z] Euler angles).
// Component types are found by name in ComponentTypes, whose factories read
// the settings. Copies are made with Instantiate, so a template's components
// must be copyable (CopyableComponent). A type that is not registered, or
// settings that its factory refuses, are logged and that component is left
// out; the rest of the template is built.
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextAsset.h"

namespace engine {

// A malformed template description, or settings that a component refuses.
class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The settings of one component in a template description, as its factory reads them.
class ComponentSettings {
public:
    // Throws TemplateError unless the values are a JSON object (or null: no settings).
    ComponentSettings(std::string typeName, nlohmann::json values);

    const std::string& TypeName() const { return typeName_; }
    bool Has(std::string_view key) const;
    // Stores the setting in `field` and returns true; false (field untouched)
    // when it is absent. A value of the wrong kind or out of the field's
    // range throws TemplateError.
    template <class T>
    bool Read(std::string_view key, T& field) const {
        const nlohmann::json* value = Find(key);
        if (!value) return false;
        Check<T>(key, *value);
        try {
            field = value->get<T>();
        } catch (const nlohmann::json::exception&) {
            Refuse(key, *value);
        }
        return true;
    }
    // Keys that no Read or Has asked for.
    std::vector<std::string> UnreadKeys() const;

private:
    const nlohmann::json* Find(std::string_view key) const;
    template <class T>
    void Check(std::string_view key, const nlohmann::json& value) const {
        bool ok = true;
        if constexpr (std::is_same_v<T, bool>) {
            ok = value.is_boolean();
        } else if constexpr (std::is_integral_v<T>) {
            ok = value.is_number_integer() && InRange<T>(value);
        } else if constexpr (std::is_floating_point_v<T>) {
            ok = value.is_number();
        } else if constexpr (std::is_same_v<T, std::string>) {
            ok = value.is_string();
        }
        if (!ok) Refuse(key, value);
    }
    template <class T>
    static bool InRange(const nlohmann::json& value) {
        if (value.is_number_unsigned())
            return value.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<T>::max());
        const long long v = value.get<long long>();
        if (v < 0) return std::is_signed_v<T> && v >= static_cast<long long>(std::numeric_limits<T>::min());
        return static_cast<unsigned long long>(v) <= static_cast<unsigned long long>(std::numeric_limits<T>::max());
    }
    [[noreturn]] void Refuse(std::string_view key, const nlohmann::json& value) const;

    std::string typeName_;
    nlohmann::json values_;
    mutable std::set<std::string, std::less<>> read_;
};

// The component types that template descriptions may name, each with its factory.
// Registration is an explicit call by whoever composes the program.
class ComponentTypes {
public:
    using Factory = std::function<std::shared_ptr<Component>(const ComponentSettings&)>;
    // A second step for settings that need the object, run by the loaders
    // once the object and everything below it is built (a rect transform's
    // anchored position lives in the object's transform; references to
    // objects below are found by path). Objects are placed children first.
    // A placement that throws is logged and the component is kept.
    using Placement = std::function<void(Component&, const ComponentSettings&)>;

    // A later registration under the same name replaces the earlier one.
    // Throws std::invalid_argument for an empty name or factory.
    static void Register(std::string name, Factory factory);
    static void Register(std::string name, Factory factory, Placement placement);
    // A type made with its default constructor; it reads no settings.
    template <class T>
        requires std::is_base_of_v<Component, T>
    static void Register(std::string name) {
        Register(std::move(name), [](const ComponentSettings&) { return std::make_shared<T>(); });
    }
    static bool IsRegistered(std::string_view name);
    // A new component, or nullptr when the name is not registered. The
    // factory's exceptions reach the caller.
    static std::shared_ptr<Component> Create(std::string_view name, const ComponentSettings& settings);
    // Runs the type's placement step, if it has one, on a component its
    // factory made, now on its object.
    static void Place(std::string_view name, Component& component, const ComponentSettings& settings);
    static void ResetForTests();
};

class ResourceFiles {
public:
    // <content>/resources.
    static std::filesystem::path Root();

    // Whether a path may be looked up; the reason when not.
    static bool IsValidPath(std::string_view path, std::string* reason = nullptr);

    // The text asset at the path; none when there is none or the path is refused.
    static std::shared_ptr<const TextAsset> LoadText(std::string_view path);

    // The dormant template at the path: registered in code, else read from its
    // description file. None when there is neither, the path is refused or the
    // description is malformed (logged).
    static SceneObject* LoadTemplate(std::string_view path);
    // The template as T: the scene object itself or its root's first component of type T.
    template <class T>
    static T* Load(std::string_view path) {
        SceneObject* found = LoadTemplate(path);
        if (!found) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>)
            return found;
        else
            return found->GetComponent<T>();
    }

    // Checks a description whole and registers it with Resources under the
    // path. Throws TemplateError when it is malformed (nothing is registered then).
    static void AddTemplate(std::string path, const nlohmann::json& description);

    // A checked description, ready to be built under a holder of one's own
    // (asset bundles keep their templates apart from Resources).
    struct TemplateDefinition {
        std::string name;          // the root's name ("name", else the label's last part)
        Resources::Builder build;  // fills a root object created with that name
    };
    // Checks the description whole; `label` names it in messages and gives the
    // default root name. Throws TemplateError when it is malformed.
    static TemplateDefinition ReadTemplate(const std::string& label, const nlohmann::json& description);
};

}  // namespace engine
