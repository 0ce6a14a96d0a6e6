/*
 * Keeps the build list and the loaded scenes, and carries out loads and unloads. A load is first
 * prepared, which reads and checks its description, and then applied: at once when the engine is
 * idle, otherwise from a queue. Step, a frame hook, works off the waiting requests and removes
 * itself when none are left. An owner table ties objects to scenes by instance id; a root missing
 * from it counts for the scene being built or else the active one, so Sweep pins such roots before
 * a load changes either. Everything shares the single State behind S(), without locking.
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/SceneDescription.h"
#include "platform/engine/SceneObject.h"

namespace engine {

namespace {

// Loaded scenes are numbered from 1, so -1 cannot collide with one and 0 is free to mean no scene.
constexpr int PersistentHandle = -1;
// Where an asynchronous load waits for its activation.
constexpr float ReadProgress = 0.9f;

struct BuildEntry {
    std::string name;
    SceneManager::Builder builder;  // none: described under content/scenes
};

struct LoadedScene {
    int handle = 0;
    int buildIndex = -1;
    std::string name;
    // Set when an unload is requested or a single load replaces the scene. The scene stays listed
    // until its objects are destroyed, but no longer counts as one that remains.
    bool unloading = false;
};

// A load checked at its request: what it will build.
struct Prepared {
    int buildIndex = -1;
    std::string name;
    // Holds a copy of the builder or the parsed description, so changing the build list or the
    // file does not alter a load already requested.
    std::function<void()> build;
};

struct BlockingLoad {
    Prepared scene;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::int64_t requestFrame = 0;
};

struct Request {
    std::shared_ptr<AsyncOperation> op;
    bool unload = false;
    Prepared scene;  // loads
    LoadSceneMode mode = LoadSceneMode::Single;
    int handle = 0;  // unloads
    std::int64_t requestFrame = 0;
    int framesNeeded = 1;
    int framesRead = 0;
    bool finished = false;
};

struct State {
    std::vector<BuildEntry> build;
    std::vector<LoadedScene> loaded;
    int active = 0;
    // Handle of the scene whose build is running, 0 otherwise. SceneOf needs it because new
    // objects enter the owner table only after the build.
    int building = 0;
    // Numbers are not reused after an unload, so a Scene kept by a caller becomes invalid instead
    // of naming a newer scene.
    int nextHandle = 1;
    // Scene handle by instance id of the objects a load made or a sweep assigned.
    std::unordered_map<std::int64_t, int> owners;
    // Blocking loads asked for during a frame, run at the next frame's step.
    std::deque<BlockingLoad> deferred;
    // Blocking loads asked for while another was being applied.
    std::deque<BlockingLoad> nested;
    std::vector<std::shared_ptr<Request>> requests;
    bool applying = false;
    Engine::HookId hook = 0;
    int asyncFrames = SceneManager::DefaultAsyncLoadFrames;
};

State& S() {
    static State state;
    return state;
}

// The pointer leads into the loaded vector, so adding or erasing a scene invalidates it; keep the
// handle across such calls.
LoadedScene* FindLoaded(int handle) {
    for (auto& scene : S().loaded)
        if (scene.handle == handle) return &scene;
    return nullptr;
}

std::filesystem::path ScenesFolder() { return Application::contentPath() / "scenes"; }

// The description file of a build-list name, refused when it leads outside
// the scenes folder once symbolic links are followed.
std::filesystem::path DescriptionFile(const std::string& name) {
    const auto folder = ScenesFolder();
    auto file = folder / (name + ".scene.json");
    std::error_code ec;
    const auto realFolder = std::filesystem::weakly_canonical(folder, ec);
    if (ec) throw SceneDescriptionError("scene '" + name + "': the scenes folder cannot be resolved: " + ec.message());
    const auto realFile = std::filesystem::weakly_canonical(file, ec);
    if (ec) throw SceneDescriptionError("scene '" + name + "': " + file.string() + " cannot be resolved: " + ec.message());
    // A link from /c/scenes/a.scene.json to /c/other/a.scene.json gives ../other/a.scene.json,
    // whose first part is "..", and is refused. An empty result means that no relative path
    // exists.
    const auto relative = realFile.lexically_relative(realFolder);
    if (relative.empty() || *relative.begin() == "..")
        throw SceneDescriptionError("scene '" + name + "': its description leads outside the scenes folder");
    return file;
}

// Checks the build-list entry and makes what the load will build; logs and
// returns nothing when refused.
std::optional<Prepared> Prepare(int buildIndex, const std::string& requested) {
    auto& s = S();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(s.build.size())) {
        Debug::LogError("SceneManager: " + requested + " cannot be loaded: it is not in the build list");
        return std::nullopt;
    }
    const BuildEntry& entry = s.build[static_cast<std::size_t>(buildIndex)];
    Prepared prepared{buildIndex, entry.name, entry.builder};
    if (!prepared.build) {
        try {
            auto description = std::make_shared<SceneDescription>(
                SceneDescription::Read(entry.name, DescriptionFile(entry.name)));
            // The lambda shares one parsed description, so copying the Prepared does not copy the
            // tree.
            prepared.build = [description] { description->Build(); };
        } catch (const std::exception& e) {
            Debug::LogError("SceneManager: the scene '" + entry.name + "' cannot be loaded: " + e.what());
            return std::nullopt;
        }
    }
    return prepared;
}

std::optional<Prepared> Prepare(std::string_view name) {
    return Prepare(SceneManager::GetBuildIndexByName(name), "the scene '" + std::string(name) + "'");
}

std::optional<Prepared> Prepare(int buildIndex) {
    return Prepare(buildIndex, "the scene with build index " + std::to_string(buildIndex));
}

// A snapshot taken before a build and compared after it tells the new objects from the old.
std::unordered_set<std::int64_t> LiveIds() {
    std::unordered_set<std::int64_t> ids;
    for (SceneObject* o : Engine::Instance().Objects()) ids.insert(o->GetInstanceID());
    return ids;
}

// Roots made by code since the last load belong to the active scene; pins
// them there before the active scene (or the scene being built) changes.
void Sweep() {
    auto& s = S();
    // With no active scene there is nothing to pin to, so the roots stay unowned until a later
    // sweep.
    if (s.active == 0) return;
    for (SceneObject* root : Engine::Instance().RootObjects())
        if (!root->isPersistent() && !s.owners.contains(root->GetInstanceID()))
            s.owners[root->GetInstanceID()] = s.active;
}

void ForgetDeadObjects() {
    auto& s = S();
    const auto live = LiveIds();
    std::erase_if(s.owners, [&](const auto& entry) { return !live.contains(entry.first); });
}

std::vector<Ref<SceneObject>> RootsOf(int handle) {
    std::vector<Ref<SceneObject>> roots;
    for (SceneObject* root : Engine::Instance().RootObjects())
        if (SceneOf(*root).handle() == handle) roots.emplace_back(root);
    return roots;
}

// Destroying one object can take others in the list with it, such as its children, so each
// reference is resolved just before use.
void DestroyAll(const std::vector<Ref<SceneObject>>& objects) {
    for (const auto& ref : objects)
        if (SceneObject* o = ref.Get()) DestroyImmediate(o);
}

// Builds the new scene before destroying the old ones. Both sets of objects therefore exist during
// a single load, and a failed build can be undone with the old scenes still in place.
bool ApplyOne(const Prepared& scene, LoadSceneMode mode) {
    auto& s = S();
    // Must run before the active handle changes, or roots made by code since the last load would
    // be credited to the new scene.
    Sweep();
    const auto before = LiveIds();
    const int previousActive = s.active;
    const int handle = s.nextHandle++;
    s.loaded.push_back({handle, scene.buildIndex, scene.name, false});
    // An additive load becomes active only when no loaded scene is. The change comes before the
    // build, so the builder already sees the new active scene.
    if (mode == LoadSceneMode::Single || !FindLoaded(s.active)) s.active = handle;
    s.building = handle;
    try {
        scene.build();
    } catch (const std::exception& e) {
        s.building = 0;
        Debug::LogError("SceneManager: the scene '" + scene.name + "' failed to build and is not loaded: " + e.what());
        std::vector<Ref<SceneObject>> made;
        // Compares all objects, not just roots, so a new child hung under an older object is
        // removed too.
        for (SceneObject* o : Engine::Instance().Objects())
            if (!before.contains(o->GetInstanceID())) made.emplace_back(o);
        DestroyAll(made);
        std::erase_if(s.loaded, [&](const LoadedScene& l) { return l.handle == handle; });
        // Puts the previous active scene back. The handle stays used up: if 5 fails, the next load
        // gets 6.
        s.active = previousActive;
        ForgetDeadObjects();
        return false;
    }
    s.building = 0;
    // Children are recorded as well, so one that is later detached and becomes a root still
    // belongs to the scene that made it.
    for (SceneObject* o : Engine::Instance().Objects())
        if (!before.contains(o->GetInstanceID())) s.owners[o->GetInstanceID()] = handle;
    if (mode == LoadSceneMode::Single) {
        // Flagged before anything is destroyed, so code run by the destruction cannot request
        // another unload of these scenes.
        for (auto& old : s.loaded)
            if (old.handle != handle) old.unloading = true;
        std::vector<Ref<SceneObject>> victims;
        // Takes only roots that were alive before the build; persistent ones survive the load, and
        // the new scene's own roots are not in the snapshot.
        for (SceneObject* root : Engine::Instance().RootObjects())
            if (!root->isPersistent() && before.contains(root->GetInstanceID())) victims.emplace_back(root);
        DestroyAll(victims);
        std::erase_if(s.loaded, [&](const LoadedScene& l) { return l.handle != handle; });
    }
    ForgetDeadObjects();
    if (mode == LoadSceneMode::Single) Engine::Instance().SendLevelLoaded(scene.buildIndex);
    return true;
}

// Applies the load and then every load asked for meanwhile; the result is the first one's.
bool Apply(const Prepared& scene, LoadSceneMode mode) {
    auto& s = S();
    // While this is set, RequestBlocking queues further loads instead of building inside a build.
    // The guard clears it on every exit, including an exception.
    s.applying = true;
    struct Done {
        ~Done() { S().applying = false; }
    } done;
    const bool ok = ApplyOne(scene, mode);
    // A load applied here may append another, so the loop runs until the queue is empty: if A asks
    // for B and B asks for C, they run as A, B, C. Each is moved out first because applying it can
    // change the queue.
    while (!s.nested.empty()) {
        BlockingLoad next = std::move(s.nested.front());
        s.nested.pop_front();
        ApplyOne(next.scene, next.mode);
    }
    return ok;
}

void Unload(int handle) {
    auto& s = S();
    if (!FindLoaded(handle)) return;  // a single load took it meanwhile
    Sweep();
    DestroyAll(RootsOf(handle));
    std::erase_if(s.loaded, [&](const LoadedScene& l) { return l.handle == handle; });
    // The oldest remaining scene takes over: with 1, 2 and 3 loaded and 2 active, unloading 2
    // makes 1 active.
    if (s.active == handle) s.active = s.loaded.empty() ? 0 : s.loaded.front().handle;
    ForgetDeadObjects();
}

void Step();

// Safe to call for each queued request, since a nonzero id means Step is already registered.
void EnsureHook() {
    auto& s = S();
    if (s.hook != 0) return;
    s.hook = Engine::Instance().AddHook(FrameHook::BeforeRoutines, Step);
}

void Step() {
    auto& s = S();
    const std::int64_t frame = Engine::Instance().frame();
    // The queue is in request order, so the first entry from the current frame ends the loop. A
    // load asked for in frame 10 runs in frame 11 at the earliest.
    while (!s.deferred.empty() && s.deferred.front().requestFrame < frame) {
        BlockingLoad load = std::move(s.deferred.front());
        s.deferred.pop_front();
        Apply(load.scene, load.mode);
    }
    // Iterates over a copy because applying or unloading can run code that adds requests. The
    // entries are shared pointers, so the changes made here reach the originals.
    for (const auto& request : std::vector(s.requests)) {
        if (request->finished || request->requestFrame >= frame) continue;
        if (request->unload) {
            Unload(request->handle);
        } else if (request->framesRead < request->framesNeeded) {
            ++request->framesRead;
            // With three frames needed, progress goes 0.3, 0.6, 0.9. The last value is assigned
            // directly, so it equals ReadProgress exactly, without rounding. Activation is first
            // considered at the step after that.
            request->op->SetProgress(request->framesRead == request->framesNeeded
                                         ? ReadProgress
                                         : ReadProgress * static_cast<float>(request->framesRead) /
                                               static_cast<float>(request->framesNeeded));
            continue;
        } else if (request->op->allowSceneActivation()) {
            Apply(request->scene, request->mode);
        } else {
            // Activation is held back, so the request stays listed and is looked at again at the
            // next step.
            continue;
        }
        // A load whose build failed also arrives here: completion says that the request is over,
        // not that the scene is loaded.
        request->finished = true;
        request->op->Complete();
    }
    std::erase_if(s.requests, [](const auto& r) { return r->finished; });
    // Requests added during the loop above are in these lists, so the hook stays for them.
    if (s.deferred.empty() && s.requests.empty() && s.hook != 0) {
        Engine::Instance().RemoveHook(s.hook);
        s.hook = 0;
    }
}

// For a load applied at once, the result says whether it was built; for a queued one, true means
// only that it was accepted.
bool RequestBlocking(std::optional<Prepared> prepared, LoadSceneMode mode) {
    if (!prepared) return false;
    auto& s = S();
    auto& engine = Engine::Instance();
    // Tested before the phase, because a load applied while the engine is idle can itself ask for
    // another.
    if (s.applying) {
        s.nested.push_back({std::move(*prepared), mode, engine.frame()});
        return true;
    }
    if (engine.phase() != FramePhase::Idle) {
        s.deferred.push_back({std::move(*prepared), mode, engine.frame()});
        EnsureHook();
        return true;
    }
    return Apply(*prepared, mode);
}

// Waits for Step even when the engine is idle, so the caller holds the operation before its
// progress moves. A refused load gives null.
std::shared_ptr<AsyncOperation> RequestAsync(std::optional<Prepared> prepared, LoadSceneMode mode) {
    if (!prepared) return nullptr;
    auto& s = S();
    auto request = std::make_shared<Request>();
    request->op = std::make_shared<AsyncOperation>();
    request->scene = std::move(*prepared);
    request->mode = mode;
    request->requestFrame = Engine::Instance().frame();
    // Copied at the request, so a later SetAsyncLoadFrames affects only later loads.
    request->framesNeeded = s.asyncFrames;
    s.requests.push_back(request);
    EnsureHook();
    return request->op;
}

void CheckName(const std::string& name) {
    std::string reason;
    if (!ResourceFiles::IsValidPath(name, &reason))
        throw std::invalid_argument("SceneManager::AddScene: '" + name + "' is not a scene name: " + reason);
}

// A known name keeps its index and has its builder replaced, so indexes already handed out stay
// valid. An empty builder switches the entry to its description file.
int Add(std::string name, SceneManager::Builder builder) {
    auto& build = S().build;
    for (std::size_t i = 0; i < build.size(); ++i)
        if (build[i].name == name) {
            build[i].builder = std::move(builder);
            return static_cast<int>(i);
        }
    build.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(build.size()) - 1;
}

}  // namespace

// --- Scene ---

bool Scene::IsValid() const { return handle_ == PersistentHandle || FindLoaded(handle_) != nullptr; }

std::string Scene::name() const {
    if (handle_ == PersistentHandle) return SceneManager::PersistentSceneName;
    const LoadedScene* scene = FindLoaded(handle_);
    return scene ? scene->name : std::string();
}

int Scene::buildIndex() const {
    const LoadedScene* scene = handle_ == PersistentHandle ? nullptr : FindLoaded(handle_);
    return scene ? scene->buildIndex : -1;
}

std::vector<SceneObject*> Scene::GetRootGameObjects() const {
    std::vector<SceneObject*> roots;
    // SceneOf returns an empty Scene for roots that belong nowhere, so an invalid scene is turned
    // away before the comparison.
    if (!IsValid()) return roots;
    for (SceneObject* root : Engine::Instance().RootObjects())
        if (SceneOf(*root) == *this) roots.push_back(root);
    return roots;
}

Scene SceneOf(const SceneObject& object) {
    if (!object.IsAlive()) return {};
    const auto& s = S();
    // The root decides: a child moved under another scene's root counts for that scene, whatever
    // its own entry in the table says.
    const SceneObject& root = const_cast<SceneObject&>(object).transform().root().sceneObject();
    if (root.isPersistent()) return Scene(PersistentHandle);
    // An entry wins over the fallback below even when its scene is gone; the answer is then no
    // scene, not the active one.
    if (auto it = s.owners.find(root.GetInstanceID()); it != s.owners.end())
        return FindLoaded(it->second) ? Scene(it->second) : Scene();
    const int handle = s.building != 0 ? s.building : s.active;
    return FindLoaded(handle) ? Scene(handle) : Scene();
}

// --- SceneManager ---

int SceneManager::AddScene(std::string name) {
    CheckName(name);
    return Add(std::move(name), {});
}

int SceneManager::AddScene(std::string name, Builder builder) {
    CheckName(name);
    if (!builder) throw std::invalid_argument("SceneManager::AddScene: no builder for '" + name + "'");
    return Add(std::move(name), std::move(builder));
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().build.size()); }

// The -1 for an unknown name goes straight into Prepare, which refuses it as out of range.
int SceneManager::GetBuildIndexByName(std::string_view name) {
    const auto& build = S().build;
    for (std::size_t i = 0; i < build.size(); ++i)
        if (build[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::GetSceneNameByBuildIndex(int buildIndex) {
    const auto& build = S().build;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build.size())) return {};
    return build[static_cast<std::size_t>(buildIndex)].name;
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) { return RequestBlocking(Prepare(name), mode); }

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    return RequestBlocking(Prepare(buildIndex), mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    return RequestAsync(Prepare(name), mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return RequestAsync(Prepare(buildIndex), mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    Scene scene = GetSceneByName(name);
    if (!scene.IsValid()) {
        Debug::LogError("SceneManager: the scene '" + std::string(name) + "' cannot be unloaded: it is not loaded");
        return nullptr;
    }
    return UnloadSceneAsync(scene);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    auto& s = S();
    LoadedScene* loaded = scene.handle_ == PersistentHandle ? nullptr : FindLoaded(scene.handle_);
    const std::string what = scene.handle_ == PersistentHandle ? std::string(PersistentSceneName) : scene.name();
    auto refuse = [&](const char* why) -> std::shared_ptr<AsyncOperation> {
        Debug::LogError("SceneManager: the scene '" + what + "' cannot be unloaded: " + why);
        return nullptr;
    };
    if (scene.handle_ == PersistentHandle) return refuse("it holds the persistent objects");
    if (!loaded) return refuse("it is not loaded");
    if (loaded->unloading) return refuse("it is already being unloaded");
    // Scenes already waiting to be unloaded are not counted: with two loaded, the first unload is
    // accepted and a second is refused, even before the first has run.
    const auto staying = std::count_if(s.loaded.begin(), s.loaded.end(), [](const LoadedScene& l) { return !l.unloading; });
    if (staying <= 1) return refuse("it is the last loaded scene");
    // Set now rather than in Step, since the two checks above rely on it for requests made in the
    // meantime.
    loaded->unloading = true;
    auto request = std::make_shared<Request>();
    request->op = std::make_shared<AsyncOperation>();
    request->unload = true;
    request->handle = scene.handle_;
    request->requestFrame = Engine::Instance().frame();
    s.requests.push_back(request);
    EnsureHook();
    return request->op;
}

int SceneManager::sceneCount() { return static_cast<int>(S().loaded.size()); }

Scene SceneManager::GetSceneAt(int index) {
    const auto& loaded = S().loaded;
    if (index < 0 || index >= static_cast<int>(loaded.size()))
        throw std::out_of_range("SceneManager::GetSceneAt: no loaded scene at " + std::to_string(index));
    return Scene(loaded[static_cast<std::size_t>(index)].handle);
}

Scene SceneManager::GetActiveScene() { return FindLoaded(S().active) ? Scene(S().active) : Scene(); }

// The same scene can be loaded more than once; the earliest loaded one is returned.
Scene SceneManager::GetSceneByName(std::string_view name) {
    for (const auto& scene : S().loaded)
        if (scene.name == name) return Scene(scene.handle);
    return {};
}

Scene SceneManager::GetPersistentScene() { return Scene(PersistentHandle); }

// Pending unloads do not count, while an asynchronous load held back from activation does.
bool SceneManager::isLoadingLevel() {
    const auto& s = S();
    return !s.deferred.empty() || !s.nested.empty() ||
           std::any_of(s.requests.begin(), s.requests.end(), [](const auto& r) { return !r->unload && !r->finished; });
}

void SceneManager::SetAsyncLoadFrames(int frames) {
    if (frames < 1)
        throw std::invalid_argument("SceneManager::SetAsyncLoadFrames: a load reads at least one frame, got " +
                                    std::to_string(frames));
    S().asyncFrames = frames;
}

int SceneManager::asyncLoadFrames() { return S().asyncFrames; }

void SceneManager::ResetForTests() {
    auto& s = S();
    // The id is lost when the state is replaced, so the hook is removed first; otherwise Step
    // would stay registered and the next request would add a second one.
    if (s.hook != 0) Engine::Instance().RemoveHook(s.hook);
    s = State{};
}

}  // namespace engine
