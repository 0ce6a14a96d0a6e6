#pragma once
// Ready-made instances of templates, so frequently shown objects (popups
// above all) are not created anew each time.
//
// For each template the pool keeps a first-in first-out list of free
// instances, inactive and parented under the pool's own object (so they share
// its lifetime: the kernel's object, which survives scene loads). It
// remembers which template each handed-out instance came from, and which
// template each resource path names. Templates by path come from the
// resource library given at construction (the engine's packed resources by
// default; the kernel hands in its asset manager).
//
// Tables are keyed by the objects' instance ids, so an object destroyed
// outside the pool is never mistaken for a later one; free instances
// destroyed behind the pool's back are skipped and dropped.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "foundation/scene/IResourceLibrary.h"
#include "platform/engine/Component.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Vector3.h"

namespace Zintar {

class ObjectPool final : public engine::CopyableComponent<ObjectPool> {
public:
    // Over the engine's packed resources.
    ObjectPool();
    // Throws std::invalid_argument for nullptr.
    explicit ObjectPool(std::shared_ptr<IResourceLibrary> library);
    // A copy shares the library and starts with empty tables.
    ObjectPool(const ObjectPool& other);

    // Pre-creates `count` free instances (each created, recorded and released
    // at once). Nothing for count 0 or less; no template logs an error.
    void AddToPool(engine::SceneObject* prefab, int count);
    // Loads the path's template (anew at every call), remembers it under the
    // path, then pre-creates. A path that names no template logs an error and
    // creates nothing.
    void AddToPool(const std::string& path, int count);

    // An active instance: the oldest free one, else a new one under the
    // pool. A reused instance keeps the pool as parent and its last local
    // placement. No template logs an error and gives nullptr.
    engine::SceneObject* Allocate(engine::SceneObject* prefab);
    // As above, placed at the world position and rotation (a new instance is
    // made there and then parented under the pool keeping its local values,
    // so the pool's placement applies on top).
    engine::SceneObject* Allocate(engine::SceneObject* prefab, engine::Vector3 position,
                                  engine::Quaternion rotation);
    // From the template remembered for the path, loaded and remembered on
    // first use. A path that names no template logs an error and gives nullptr.
    engine::SceneObject* Allocate(const std::string& path);

    // Gives an allocated instance back (inactive, under the pool, at the end
    // of its template's free list); destroys an object the pool does not know.
    void Release(engine::SceneObject* instance);

    // The library names a template at the path (nothing is logged either way).
    bool HasTemplate(const std::string& path) const;
    // The template has a free list, even an empty one.
    bool IsInPool(const engine::SceneObject* prefab) const;
    // The path is remembered and its template is in the pool.
    bool IsInPool(const std::string& path) const;
    // Handed out by the pool and not released (or forgotten) since.
    bool IsInstanceAllocated(const engine::SceneObject* instance) const;

    // RemoveFromPool of the path's template; nothing for a path not remembered.
    void RemoveFromPool(const std::string& path);
    // Forgets the template's allocated instances (they stay alive; releasing
    // one later destroys it), drops the paths naming it, destroys its free
    // instances and drops its free list.
    void RemoveFromPool(engine::SceneObject* prefab);
    // Destroys every free and every allocated instance and clears every table.
    void RemoveFromPoolAll();

    // "============DebugPrint", then "=========<template> <free count>" per free list.
    void DebugPrint() const;

private:
    using Id = std::int64_t;
    struct FreeList {
        engine::Ref<engine::SceneObject> prefab;
        std::list<engine::Ref<engine::SceneObject>> instances;
    };
    struct Allocation {
        engine::Ref<engine::SceneObject> instance;
        Id prefab;
        engine::Ref<engine::SceneObject> prefabObject;
    };

    FreeList& FreeListOf(engine::SceneObject& prefab);
    engine::SceneObject* LoadTemplate(const std::string& path);
    engine::SceneObject* Take(engine::SceneObject& prefab, const engine::Vector3* position,
                              const engine::Quaternion* rotation);
    engine::SceneObject* CreateInstance(engine::SceneObject& prefab, const engine::Vector3* position,
                                        const engine::Quaternion* rotation);
    static void LogError(const std::string& message);

    std::shared_ptr<IResourceLibrary> library_;
    // Template to its free instances, oldest release first (in template order).
    std::map<Id, FreeList> poolDictionary_;
    // Instance handed out to its template.
    std::unordered_map<Id, Allocation> allocatedDictionary_;
    // Resource path to the template loaded for it.
    std::map<std::string, engine::Ref<engine::SceneObject>> templatePathDictionary_;
};

}  // namespace Zintar
