/*
 * Maps paths to builders and keeps the tree each one makes: LoadTemplate creates the root under
 * the inactive holder, runs the builder and remembers the result for later calls. The registry and
 * the holder are made at first use. After a builder throws, its root is destroyed and the next
 * load runs the builder again.
 */
#include "platform/engine/Resources.h"

#include <map>
#include <stdexcept>

#include "platform/engine/Debug.h"

namespace engine {

namespace {

struct Entry {
    std::string name;
    Resources::Builder build;
    Ref<SceneObject> built;
};

struct Registry {
    std::map<std::string, Entry, std::less<>> entries;
    Ref<SceneObject> holder;
};

Registry& State() {
    static Registry registry;
    return registry;
}

SceneObject& Holder() {
    auto& r = State();
    if (!r.holder) {
        SceneObject* holder = SceneObject::Create("[Resources]");
        holder->SetActive(false);
        DontDestroyOnLoad(holder);
        r.holder = holder;
    }
    return *r.holder;
}

}  // namespace

void Resources::AddTemplate(std::string path, std::string name, Builder build) {
    if (path.empty()) throw std::invalid_argument("Resources::AddTemplate: the path is empty");
    if (!build) throw std::invalid_argument("Resources::AddTemplate: no builder for '" + path + "'");
    auto& entries = State().entries;
    // The old tree goes first: once its entry is overwritten, nothing here would point to it and
    // it would stay under the holder.
    if (auto it = entries.find(path); it != entries.end()) DestroyImmediate(it->second.built.Get());
    entries.insert_or_assign(std::move(path), Entry{std::move(name), std::move(build), {}});
}

bool Resources::Contains(std::string_view path) {
    return State().entries.contains(path);
}

SceneObject* Resources::LoadTemplate(std::string_view path) {
    auto& entries = State().entries;
    auto it = entries.find(path);
    if (it == entries.end()) return nullptr;
    // References into a std::map survive insertions, so this one stays valid when the builder
    // registers other paths.
    Entry& entry = it->second;
    if (entry.built) return entry.built.Get();
    SceneObject* root = SceneObject::Create(entry.name, &Holder().transform());
    try {
        entry.build(*root);
    } catch (const std::exception& e) {
        Debug::LogError("Resources: the template '" + std::string(path) +
                        "' could not be built: " + e.what());
        DestroyImmediate(root);
        return nullptr;
    }
    entry.built = root;
    return root;
}

void Resources::ResetForTests() {
    auto& r = State();
    // Built templates are children of the holder, so they go with it.
    DestroyImmediate(r.holder.Get());
    r = {};
}

}  // namespace engine
