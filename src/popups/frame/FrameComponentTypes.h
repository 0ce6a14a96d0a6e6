#pragma once
// How a popup template names the objects its view refers to: the popup
// folders' component types register their views through PopupLinks. Also the
// generic dialog's view, "CanvasGeneralDialog" (FrameComponentTypes).
//
// A view's settings give "links": { "<field>": "Child/Path" } (a list of
// paths for a list field; "" is the view's own object) and "sprites":
// { "<field>": "<sprite name>" }. The paths are looked up below the view's
// object once its template is built; a component field takes the first
// component of its type on the object found.
//
// Rules:
// - Every field of a view's table must be linked: a field without an entry,
//   a path that finds nothing, an object without the field's component or an
//   entry no field has is refused (the template's loader logs it and the view
//   is kept with the links that did resolve). A template that loads without a
//   placement error therefore has every reference of its view set.
// - Links are resolved on the dormant template; its copies get their own
//   objects through the view's RemapReferences. `PopupLinksOutside` names
//   the linked fields of a live view that are empty or lie outside it (a view
//   that does not remap a field points into the template).
// - Sprite fields are optional: a view without a sprite keeps its look; an
//   entry no sprite field has refuses the view (it is left out).
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Object.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Transform.h"

namespace Zintar {

namespace detail {
using LinksCheck = std::function<std::vector<std::string>(const engine::Component&)>;
inline std::map<std::type_index, LinksCheck>& LinksChecks() {
    static std::map<std::type_index, LinksCheck> checks;
    return checks;
}
}  // namespace detail

// The linked fields of a view registered through PopupLinks that are empty or
// not below the view's object; empty for a view of any other type.
inline std::vector<std::string> PopupLinksOutside(const engine::Component& view) {
    auto& checks = detail::LinksChecks();
    auto it = checks.find(std::type_index(typeid(view)));
    return it == checks.end() ? std::vector<std::string>{} : it->second(view);
}

template <class V>
class PopupLinks {
public:
    using Settings = std::function<void(V&, const engine::ComponentSettings&)>;

    // A reference to one object, or to a component on it.
    // (Fields may be members of a base of the view.)
    template <class T, class B>
        requires std::is_base_of_v<B, V>
    PopupLinks& Ref(std::string key, engine::Ref<T> B::*field) {
        links_.push_back({std::move(key), false,
                          [field](V& view, const std::vector<engine::Transform*>& found) {
                              return Assign(static_cast<B&>(view).*field, *found.front());
                          },
                          [field](const V& view) { return Inside(view, static_cast<const B&>(view).*field); }});
        return *this;
    }
    // A reference of a base type, to the first component of type C on the object.
    template <class C, class T, class B>
        requires std::is_base_of_v<B, V>
    PopupLinks& RefAs(std::string key, engine::Ref<T> B::*field) {
        links_.push_back({std::move(key), false, [field](V& view, const std::vector<engine::Transform*>& found) {
                              engine::Ref<C> typed;
                              if (!Assign(typed, *found.front())) return false;
                              static_cast<B&>(view).*field = typed.Get();
                              return true;
                          },
                          [field](const V& view) { return Inside(view, static_cast<const B&>(view).*field); }});
        return *this;
    }
    // References to several objects, in the order of the paths.
    template <class T, class B>
        requires std::is_base_of_v<B, V>
    PopupLinks& List(std::string key, std::vector<engine::Ref<T>> B::*field) {
        links_.push_back({std::move(key), true, [field](V& view, const std::vector<engine::Transform*>& found) {
                              std::vector<engine::Ref<T>> refs(found.size());
                              for (std::size_t i = 0; i < found.size(); ++i)
                                  if (!Assign(refs[i], *found[i])) return false;
                              static_cast<B&>(view).*field = std::move(refs);
                              return true;
                          },
                          [field](const V& view) {
                              for (const auto& ref : static_cast<const B&>(view).*field)
                                  if (!Inside(view, ref)) return false;
                              return true;
                          }});
        return *this;
    }
    PopupLinks& Sprite(std::string key, std::shared_ptr<engine::Sprite> V::*field) {
        sprites_.emplace(std::move(key), field);
        return *this;
    }
    // Plain settings the view reads in its factory.
    PopupLinks& Read(Settings read) {
        read_ = std::move(read);
        return *this;
    }

    // Registers the view under the name: the factory reads the plain settings
    // and the sprites, the placement step the links.
    void Register(const std::string& name) const {
        const auto self = std::make_shared<PopupLinks>(*this);
        detail::LinksChecks()[std::type_index(typeid(V))] = [self](const engine::Component& component) {
            std::vector<std::string> outside;
            const auto& view = dynamic_cast<const V&>(component);
            for (const auto& link : self->links_)
                if (!link.inside(view)) outside.push_back(link.key);
            return outside;
        };
        engine::ComponentTypes::Register(
            name,
            [self](const engine::ComponentSettings& s) {
                auto view = std::make_shared<V>();
                if (self->read_) self->read_(*view, s);
                std::map<std::string, std::string> sprites;
                if (s.Read("sprites", sprites)) {
                    for (const auto& [key, spriteName] : sprites) {
                        auto it = self->sprites_.find(key);
                        if (it == self->sprites_.end()) throw engine::TemplateError("no sprite field '" + key + "'");
                        (*view).*(it->second) = spriteName.empty() ? nullptr
                                                                   : std::make_shared<engine::Sprite>(spriteName, nullptr);
                    }
                }
                return view;
            },
            [self](engine::Component& component, const engine::ComponentSettings& s) { self->Place(component, s); });
    }

private:
    struct Link {
        std::string key;
        bool list = false;
        std::function<bool(V&, const std::vector<engine::Transform*>&)> assign;
        std::function<bool(const V&)> inside;
    };

    template <class T>
    static bool Inside(const V& view, const engine::Ref<T>& ref) {
        auto* target = ref.Get();
        if (!target) return false;
        const engine::Transform* at = nullptr;
        if constexpr (std::is_same_v<T, engine::SceneObject>)
            at = &target->transform();
        else if (auto* component = dynamic_cast<const engine::Component*>(target))
            at = &component->transform();
        return at && at->IsChildOf(view.transform());
    }

    template <class T>
    static bool Assign(engine::Ref<T>& ref, engine::Transform& at) {
        if constexpr (std::is_same_v<T, engine::SceneObject>) {
            ref = &at.sceneObject();
            return true;
        } else {
            T* component = at.sceneObject().template GetComponent<T>();
            ref = component;
            return component != nullptr;
        }
    }

    static engine::Transform* Below(engine::Transform& root, const std::string& path) {
        return path.empty() ? &root : root.Find(path);
    }

    void Place(engine::Component& component, const engine::ComponentSettings& s) const {
        auto& view = dynamic_cast<V&>(component);
        nlohmann::json given = nlohmann::json::object();
        s.Read("links", given);
        if (!given.is_object()) throw engine::TemplateError("\"links\" is not an object");
        std::string problems;
        auto problem = [&problems](const std::string& text) { problems += (problems.empty() ? "" : "; ") + text; };
        for (const auto& [key, value] : given.items()) {
            bool known = false;
            for (const auto& link : links_) known = known || link.key == key;
            if (!known) problem("no field '" + key + "'");
        }
        for (const auto& link : links_) {
            auto it = given.find(link.key);
            if (it == given.end()) {
                problem("'" + link.key + "' is not linked");
                continue;
            }
            std::vector<std::string> paths;
            if (link.list && it->is_array() && std::all_of(it->begin(), it->end(), [](auto& p) { return p.is_string(); }))
                paths = it->template get<std::vector<std::string>>();
            else if (!link.list && it->is_string())
                paths.push_back(it->template get<std::string>());
            else {
                problem("'" + link.key + "' is not " + (link.list ? "a list of paths" : "a path"));
                continue;
            }
            std::vector<engine::Transform*> found;
            bool missing = false;
            for (const auto& path : paths) {
                auto* at = Below(component.transform(), path);
                if (!at) {
                    problem("'" + link.key + "': nothing at '" + path + "'");
                    missing = true;
                }
                found.push_back(at);
            }
            if (missing) continue;
            if (!link.list && found.empty()) continue;
            if (!link.assign(view, found)) problem("'" + link.key + "': the object lacks the component");
        }
        if (!problems.empty()) throw engine::TemplateError(problems);
    }

    std::vector<Link> links_;
    std::map<std::string, std::shared_ptr<engine::Sprite> V::*> sprites_;
    Settings read_;
};

// "CanvasGeneralDialog": its close button, title, message, image and buttons
// containers, the buttons' layout and the one button it copies per button,
// linked by path. Registering twice replaces the factory with the same one.
class FrameComponentTypes {
public:
    static void Register();
};

}  // namespace Zintar
