#pragma once
// Scene objects: named nodes of the scene tree that own a transform and components.
//
// Create with SceneObject::Create; the engine owns the object from then on.
// Destroy(x) takes effect at the end of the frame (the object stays listed and
// reachable until then); DestroyImmediate(x) at once. Destroying an object
// destroys its subtree. Keep objects across frames as Ref<SceneObject>.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace engine {

class SceneObject final : public Object {
    struct Key {
        explicit Key() = default;
    };

public:

    // A new active object (under `parent` when given, keeping local values).
    static SceneObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);
    // The first live object, active in the hierarchy, of that name (creation order); nullptr when none.
    static SceneObject* Find(std::string_view name);

    SceneObject(Key, std::string name);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;

    std::string name() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every ancestor active.
    bool activeInHierarchy() const;
    // Cascades: components of every object whose activity in the hierarchy
    // changes get OnEnable/OnDisable (and their first OnCreate); routines on a
    // deactivated object stop.
    void SetActive(bool active);

    // Survives single scene loads; set with DontDestroyOnLoad, held by the root.
    bool isPersistent() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Adds a new T made from the arguments and runs its creation at once when
    // this object is active in the hierarchy. Throws MissingReferenceError on
    // a destroyed object.
    template <class T, class... Args>
        requires std::is_base_of_v<Component, T>
    T* AddComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AddComponent(std::shared_ptr<Component>(std::move(component)));
        return raw;
    }
    // Adds a component made elsewhere (a factory by type name). Throws
    // std::invalid_argument when it is null or already attached.
    Component* AddComponent(std::shared_ptr<Component> component);

    // Lookups by type or interface (dynamic_cast), in component order.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = Match<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = Match<T>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first; objects inactive
    // in the hierarchy are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&](const SceneObject& o) {
            for (auto* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // This object first, then its ancestors upward.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            const SceneObject& o = t->sceneObject();
            if (!includeInactive && !o.activeInHierarchy()) continue;
            if (auto* found = o.GetComponent<T>()) return found;
        }
        return nullptr;
    }
    // Every live component, in the order added.
    std::vector<Component*> GetAllComponents() const;
    // Changes whenever a component is added or removed (for callers that keep
    // a list of this object's components of some kind).
    std::uint64_t componentsVersion() const { return componentsVersion_; }

    // Calls the method of that name on every component of this object that
    // lists it (see MessageTable.h); nothing when none does.
    void SendMessage(std::string_view method, const std::any& argument = {}) const;
    // The same on this object and every descendant active in the hierarchy.
    void BroadcastMessage(std::string_view method, const std::any& argument = {}) const;

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    friend void DontDestroyOnLoad(Object* object);

    template <class T>
    static T* Match(Component* c) {
        if (!c || !c->IsAlive()) return nullptr;
        return dynamic_cast<T*>(c);
    }
    // Pre-order walk; the visitor returns false to stop.
    void VisitSubtree(bool includeInactive, const std::function<bool(const SceneObject&)>& visit) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool persistent_ = false;
    Transform transform_;
    std::vector<std::shared_ptr<Component>> components_;
    std::uint64_t componentsVersion_ = 0;
};

// The copies Instantiate made, by original; for RemapReferences.
class CloneMap {
public:
    // The copy of an object inside the copied subtree, else the object itself.
    template <class T>
    T* Find(T* original) const {
        if (!original) return nullptr;
        const Object* object = AsObject(original);
        auto it = object ? copies_.find(object) : copies_.end();
        if (it == copies_.end()) return original;
        return dynamic_cast<T*>(const_cast<Object*>(it->second));
    }
    Transform* Find(Transform* original) const {
        if (!original) return nullptr;
        return &Find(&original->sceneObject())->transform();
    }
    template <class T>
    void Remap(Ref<T>& ref) const {
        ref = Ref<T>(Find(ref.Get()));
    }

private:
    friend class Engine;
    template <class T>
    static const Object* AsObject(const T* p) {
        return dynamic_cast<const Object*>(p);
    }
    std::unordered_map<const Object*, const Object*> copies_;
};

// --- Object operations -------------------------------------------------------

// Destroys the object (a scene object with its subtree, or one component) at
// the end of the current frame. nullptr and destroyed objects are ignored.
void Destroy(Object* object);
// Destroys at once: OnDisable and OnDestroyed run inside the call.
void DestroyImmediate(Object* object);
// Marks the object's tree (a component: its scene object's) to survive single scene loads.
void DontDestroyOnLoad(Object* object);

// Copies a subtree: names, tags, layers, activity, placement and every
// component (through Component::Clone). The copy's root is named
// "<name>(Clone)". Without a parent it is a root at the original's world
// position and rotation; with one, it keeps the original's local values under
// it unless worldPositionStays. Creations run after the whole copy exists.
// Throws MissingReferenceError for a destroyed original and std::logic_error,
// before copying anything, when a component is not copyable.
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                         Transform* parent = nullptr);
// Copies the component's object and returns the copy's matching component.
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T& component, Transform* parent = nullptr, bool worldPositionStays = false);

// Every live scene object in creation order (roots and children).
std::vector<SceneObject*> AllSceneObjects();
// The first live scene object in creation order that `match` accepts (Engine::FindObject).
SceneObject* FindSceneObject(bool (*match)(SceneObject& object, void* context), void* context);

// The first object's component of type T (allocates nothing).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    struct Search {
        bool includeInactive;
        T* found = nullptr;
    } search{includeInactive};
    FindSceneObject(
        [](SceneObject& o, void* context) {
            auto& s = *static_cast<Search*>(context);
            if (!s.includeInactive && !o.activeInHierarchy()) return false;
            s.found = o.GetComponent<T>();
            return s.found != nullptr;
        },
        &search);
    return search.found;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (SceneObject* o : AllSceneObjects()) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        for (auto* found : o->GetComponents<T>()) out.push_back(found);
    }
    return out;
}

// --- Component lookups, defined here where SceneObject is complete -----------

template <class T>
T* Component::GetComponent() const {
    return sceneObject().GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return sceneObject().GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return sceneObject().GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return sceneObject().GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return sceneObject().GetComponentInParent<T>(includeInactive);
}

template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T& component, Transform* parent, bool worldPositionStays) {
    const SceneObject& original = component.sceneObject();
    const auto originals = original.GetAllComponents();
    std::size_t index = 0;
    while (index < originals.size() && originals[index] != &component) ++index;
    SceneObject* copy = Instantiate(original, parent, worldPositionStays);
    const auto copies = copy->GetAllComponents();
    return index < copies.size() ? dynamic_cast<T*>(copies[index]) : nullptr;
}

}  // namespace engine
