#include "foundation/scene/ObjectPool.h"

#include <stdexcept>
#include <vector>

#include "foundation/logging/CoreLogger.h"
#include "foundation/scene/EngineResourceLibrary.h"
#include "platform/engine/Debug.h"

namespace Zintar {

using engine::Ref;
using engine::SceneObject;

ObjectPool::ObjectPool() : _library(std::make_shared<EngineResourceLibrary>()) {}

ObjectPool::ObjectPool(std::shared_ptr<IResourceLibrary> library) : _library(std::move(library)) {
    if (!_library) throw std::invalid_argument("ObjectPool: a resource library is required");
}

ObjectPool::ObjectPool(const ObjectPool& other)
    : engine::CopyableComponent<ObjectPool>(other), _library(other._library) {}

void ObjectPool::LogError(const std::string& message) {
    CoreLogger::LogError(CoreLogger::RegisterModule("ObjectPool"), message);
}

ObjectPool::FreeList& ObjectPool::FreeListOf(SceneObject& prefab) {
    FreeList& list = _poolDictionary[prefab.GetInstanceID()];
    if (!list.prefab) list.prefab = &prefab;
    return list;
}

SceneObject* ObjectPool::LoadTemplate(const std::string& path) {
    SceneObject* prefab = _library->GetResource<SceneObject>(path);
    if (!prefab) LogError("no template at the resource path \"" + path + "\"");
    return prefab;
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
        _allocatedDictionary[instance->GetInstanceID()] = {instance, prefab->GetInstanceID(), prefab};
        Release(instance);
    }
}

void ObjectPool::AddToPool(const std::string& path, int count) {
    SceneObject* prefab = LoadTemplate(path);
    if (!prefab) return;
    _templatePathDictionary[path] = prefab;
    AddToPool(prefab, count);
}

SceneObject* ObjectPool::Take(SceneObject& prefab, const engine::Vector3* position,
                              const engine::Quaternion* rotation) {
    FreeList& list = FreeListOf(prefab);
    SceneObject* instance = nullptr;
    while (!list.instances.empty() && !instance) {
        instance = list.instances.front().Get();
        if (instance && position) instance->transform().SetPositionAndRotation(*position, *rotation);
        list.instances.pop_front();
    }
    if (!instance) instance = CreateInstance(prefab, position, rotation);
    _allocatedDictionary[instance->GetInstanceID()] = {instance, prefab.GetInstanceID(), &prefab};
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
    auto it = _templatePathDictionary.find(path);
    SceneObject* prefab = it != _templatePathDictionary.end() ? it->second.Get() : nullptr;
    if (!prefab) {
        prefab = LoadTemplate(path);
        if (!prefab) return nullptr;
        _templatePathDictionary[path] = prefab;
    }
    return Take(*prefab, nullptr, nullptr);
}

void ObjectPool::Release(SceneObject* instance) {
    if (!instance) return;
    auto it = _allocatedDictionary.find(instance->GetInstanceID());
    if (it != _allocatedDictionary.end() && it->second.instance.Get() != instance) {
        // Destroyed since it was handed out: nothing left to reuse.
        _allocatedDictionary.erase(it);
        it = _allocatedDictionary.end();
    }
    if (it == _allocatedDictionary.end()) {
        engine::Destroy(instance);
        return;
    }
    const Allocation allocation = it->second;
    _allocatedDictionary.erase(it);
    FreeList& list = _poolDictionary[allocation.prefab];
    if (!list.prefab) list.prefab = allocation.prefabObject;
    instance->SetActive(false);
    instance->transform().SetParent(&transform(), false);
    list.instances.emplace_back(instance);
}

bool ObjectPool::IsInPool(const SceneObject* prefab) const {
    return engine::IsAlive(prefab) && _poolDictionary.contains(prefab->GetInstanceID());
}

bool ObjectPool::IsInPool(const std::string& path) const {
    auto it = _templatePathDictionary.find(path);
    return it != _templatePathDictionary.end() && IsInPool(it->second.Get());
}

bool ObjectPool::IsInstanceAllocated(const SceneObject* instance) const {
    if (!engine::IsAlive(instance)) return false;
    auto it = _allocatedDictionary.find(instance->GetInstanceID());
    return it != _allocatedDictionary.end() && it->second.instance.Get() == instance;
}

void ObjectPool::RemoveFromPool(const std::string& path) {
    auto it = _templatePathDictionary.find(path);
    if (it == _templatePathDictionary.end()) return;
    RemoveFromPool(it->second.Get());
}

void ObjectPool::RemoveFromPool(SceneObject* prefab) {
    if (!engine::IsAlive(prefab)) return;
    const Id id = prefab->GetInstanceID();
    std::erase_if(_allocatedDictionary, [id](const auto& entry) { return entry.second.prefab == id; });
    std::erase_if(_templatePathDictionary,
                  [prefab](const auto& entry) { return entry.second.Get() == prefab; });
    auto it = _poolDictionary.find(id);
    if (it == _poolDictionary.end()) return;
    for (const auto& instance : it->second.instances) engine::Destroy(instance.Get());
    _poolDictionary.erase(it);
}

void ObjectPool::RemoveFromPoolAll() {
    for (const auto& [id, list] : _poolDictionary)
        for (const auto& instance : list.instances) engine::Destroy(instance.Get());
    for (const auto& [id, allocation] : _allocatedDictionary) engine::Destroy(allocation.instance.Get());
    _poolDictionary.clear();
    _allocatedDictionary.clear();
    _templatePathDictionary.clear();
}

void ObjectPool::DebugPrint() const {
    engine::Debug::Log("============DebugPrint");
    for (const auto& [id, list] : _poolDictionary) {
        std::size_t free = 0;
        for (const auto& instance : list.instances) free += instance ? 1 : 0;
        const SceneObject* prefab = list.prefab.Get();
        engine::Debug::Log("=========" + (prefab ? prefab->name() : std::string("null")) + " " +
                           std::to_string(free));
    }
}

}  // namespace Zintar
