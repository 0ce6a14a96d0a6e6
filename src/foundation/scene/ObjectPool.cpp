/*
 * Reuses scene objects by keeping released instances inactive in one free list per template.
 * Allocate goes through Take, which picks a pooled instance or creates one, records it in
 * allocatedDictionary_ and activates it. Release uses that record to find the list the instance
 * goes back to. A live pooled instance thus moves between the record and a free list. Objects can
 * be destroyed from outside meanwhile, so stored references are tested before use.
 */
#include "foundation/scene/ObjectPool.h"

#include <stdexcept>
#include <vector>

#include "foundation/logging/CoreLogger.h"
#include "foundation/scene/EngineResourceLibrary.h"
#include "platform/engine/Debug.h"

namespace Zintar {

using engine::Ref;
using engine::SceneObject;

ObjectPool::ObjectPool() : library_(std::make_shared<EngineResourceLibrary>()) {}

ObjectPool::ObjectPool(std::shared_ptr<IResourceLibrary> library) : library_(std::move(library)) {
    // The other methods use library_ without testing it, so a null one has to be refused here.
    if (!library_) throw std::invalid_argument("ObjectPool: a resource library is required");
}

// A copy shares the library but does not take over the source's free lists, records or known
// paths.
ObjectPool::ObjectPool(const ObjectPool& other)
    : engine::CopyableComponent<ObjectPool>(other), library_(other.library_) {}

void ObjectPool::LogError(const std::string& message) {
    CoreLogger::LogError(CoreLogger::RegisterModule("ObjectPool"), message);
}

ObjectPool::FreeList& ObjectPool::FreeListOf(SceneObject& prefab) {
    // Creates the list on first use, and from then on IsInPool is true for this template, even
    // while the list is empty.
    FreeList& list = poolDictionary_[prefab.GetInstanceID()];
    if (!list.prefab) list.prefab = &prefab;
    return list;
}

SceneObject* ObjectPool::LoadTemplate(const std::string& path) {
    SceneObject* prefab = library_->GetResource<SceneObject>(path);
    if (!prefab) LogError("no template at the resource path \"" + path + "\"");
    return prefab;
}

bool ObjectPool::HasTemplate(const std::string& path) const {
    return library_->GetResource<SceneObject>(path) != nullptr;
}

SceneObject* ObjectPool::CreateInstance(SceneObject& prefab, const engine::Vector3* position,
                                        const engine::Quaternion* rotation) {
    SceneObject* instance =
        position ? engine::Instantiate(prefab, *position, *rotation) : engine::Instantiate(prefab);
    instance->transform().SetParent(&transform(), false);
    return instance;
}

void ObjectPool::AddToPool(SceneObject* prefab, int count) {
    if (!engine::IsAlive(prefab)) {
        LogError("AddToPool was given no template");
        return;
    }
    for (int i = 0; i < count; ++i) {
        SceneObject* instance = CreateInstance(*prefab, nullptr, nullptr);
        // The record must exist before the call to Release, which destroys an instance it has no
        // record of instead of pooling it.
        allocatedDictionary_[instance->GetInstanceID()] = {instance, prefab->GetInstanceID(), prefab};
        Release(instance);
    }
}

void ObjectPool::AddToPool(const std::string& path, int count) {
    SceneObject* prefab = LoadTemplate(path);
    if (!prefab) return;
    // Remembering the path lets Allocate skip the library, and lets IsInPool and RemoveFromPool
    // find the template by path.
    templatePathDictionary_[path] = prefab;
    AddToPool(prefab, count);
}

SceneObject* ObjectPool::Take(SceneObject& prefab, const engine::Vector3* position,
                              const engine::Quaternion* rotation) {
    FreeList& list = FreeListOf(prefab);
    SceneObject* instance = nullptr;
    // Entries whose object was destroyed while pooled are dropped until a live one turns up.
    // Release appends at the back and this takes from the front, so the instance that has waited
    // longest is reused first.
    while (!list.instances.empty() && !instance) {
        instance = list.instances.front().Get();
        // The pose is set before SetActive below, so the object is already in place when it
        // becomes active. Without a position, a reused instance keeps the transform Release left
        // it with.
        if (instance && position) instance->transform().SetPositionAndRotation(*position, *rotation);
        list.instances.pop_front();
    }
    if (!instance) instance = CreateInstance(prefab, position, rotation);
    allocatedDictionary_[instance->GetInstanceID()] = {instance, prefab.GetInstanceID(), &prefab};
    instance->SetActive(true);
    return instance;
}

SceneObject* ObjectPool::Allocate(SceneObject* prefab) {
    if (!engine::IsAlive(prefab)) {
        LogError("Allocate was given no template");
        return nullptr;
    }
    return Take(*prefab, nullptr, nullptr);
}

SceneObject* ObjectPool::Allocate(SceneObject* prefab, engine::Vector3 position,
                                  engine::Quaternion rotation) {
    if (!engine::IsAlive(prefab)) {
        LogError("Allocate was given no template");
        return nullptr;
    }
    return Take(*prefab, &position, &rotation);
}

SceneObject* ObjectPool::Allocate(const std::string& path) {
    auto it = templatePathDictionary_.find(path);
    // A remembered template that has since been destroyed reads as null, so it is loaded again and
    // its entry replaced.
    SceneObject* prefab = it != templatePathDictionary_.end() ? it->second.Get() : nullptr;
    if (!prefab) {
        prefab = LoadTemplate(path);
        if (!prefab) return nullptr;
        templatePathDictionary_[path] = prefab;
    }
    return Take(*prefab, nullptr, nullptr);
}

void ObjectPool::Release(SceneObject* instance) {
    if (!instance) return;
    auto it = allocatedDictionary_.find(instance->GetInstanceID());
    if (it != allocatedDictionary_.end() && it->second.instance.Get() != instance) {
        // Destroyed since it was handed out: nothing left to reuse.
        allocatedDictionary_.erase(it);
        it = allocatedDictionary_.end();
    }
    // Only instances on record go back to a list. One that this pool did not create is destroyed,
    // and so is one released a second time, because the first Release removed its record.
    if (it == allocatedDictionary_.end()) {
        engine::Destroy(instance);
        return;
    }
    // Copied because erasing the entry invalidates the iterator, and the template's id is still
    // needed below.
    const Allocation allocation = it->second;
    allocatedDictionary_.erase(it);
    // The list is found by the recorded id, so this step does not need the template itself to be
    // alive.
    FreeList& list = poolDictionary_[allocation.prefab];
    if (!list.prefab) list.prefab = allocation.prefabObject;
    instance->SetActive(false);
    instance->transform().SetParent(&transform(), false);
    list.instances.emplace_back(instance);
}

bool ObjectPool::IsInPool(const SceneObject* prefab) const {
    return engine::IsAlive(prefab) && poolDictionary_.contains(prefab->GetInstanceID());
}

bool ObjectPool::IsInPool(const std::string& path) const {
    auto it = templatePathDictionary_.find(path);
    return it != templatePathDictionary_.end() && IsInPool(it->second.Get());
}

bool ObjectPool::IsInstanceAllocated(const SceneObject* instance) const {
    if (!engine::IsAlive(instance)) return false;
    auto it = allocatedDictionary_.find(instance->GetInstanceID());
    // The id alone is not enough: the stored reference must still lead to this very object.
    return it != allocatedDictionary_.end() && it->second.instance.Get() == instance;
}

void ObjectPool::RemoveFromPool(const std::string& path) {
    auto it = templatePathDictionary_.find(path);
    if (it == templatePathDictionary_.end()) return;
    RemoveFromPool(it->second.Get());
}

// Destroys the free instances but only forgets those in use, which stay in the scene. When one of
// them is released later, Release finds no record and destroys it.
void ObjectPool::RemoveFromPool(SceneObject* prefab) {
    if (!engine::IsAlive(prefab)) return;
    const Id id = prefab->GetInstanceID();
    std::erase_if(allocatedDictionary_, [id](const auto& entry) { return entry.second.prefab == id; });
    std::erase_if(templatePathDictionary_,
                  [prefab](const auto& entry) { return entry.second.Get() == prefab; });
    auto it = poolDictionary_.find(id);
    if (it == poolDictionary_.end()) return;
    for (const auto& instance : it->second.instances) engine::Destroy(instance.Get());
    poolDictionary_.erase(it);
}

// Unlike RemoveFromPool, this destroys the instances in use as well, so pointers handed out by
// Allocate must not be used afterwards.
void ObjectPool::RemoveFromPoolAll() {
    for (const auto& [id, list] : poolDictionary_)
        for (const auto& instance : list.instances) engine::Destroy(instance.Get());
    for (const auto& [id, allocation] : allocatedDictionary_) engine::Destroy(allocation.instance.Get());
    poolDictionary_.clear();
    allocatedDictionary_.clear();
    templatePathDictionary_.clear();
}

void ObjectPool::DebugPrint() const {
    engine::Debug::Log("============DebugPrint");
    for (const auto& [id, list] : poolDictionary_) {
        std::size_t free = 0;
        // Counts live entries only, since destroyed ones stay in the list until Take drops them:
        // three entries with one destroyed print 2.
        for (const auto& instance : list.instances) free += instance ? 1 : 0;
        const SceneObject* prefab = list.prefab.Get();
        engine::Debug::Log([&] {
            return "=========" + (prefab ? prefab->name() : std::string("null")) + " " + std::to_string(free);
        });
    }
}

}  // namespace Zintar
