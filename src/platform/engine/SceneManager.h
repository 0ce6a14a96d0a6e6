#pragma once
// Scenes: the build list of named scenes and the loading and unloading of them.
//
// The build list. Each scene has a name and a build index (its place in the
// list, in registration order) and is either described as JSON under
// <content>/scenes/<name>.scene.json (see SceneDescription.h) or built by a
// C++ builder. Scene names often come from data, so a load only ever looks a
// name up in this list; a name becomes a file name only when it is added, and
// names that could leave the scenes folder are refused there.
//
// Loads. A single load builds the new scene, then destroys every object that
// is not persistent (DontDestroyOnLoad) and was not made by this load, and
// sends the level-loaded notice (OnLevelLoaded with the build index) to every
// live component of an active object. An additive load builds the scene
// beside the loaded ones and sends no notice. A description is read and
// checked when the load is requested: a missing or malformed one refuses the
// load (logged) and changes nothing. A builder that throws has everything it
// made destroyed; the scenes stay as they were.
//   - LoadScene: requested outside a frame, the load happens inside the call;
//     requested during a frame it happens at the start of the next frame's
//     routines phase, so no object is destroyed under the code that asked.
//     Requests are applied in order; a load asked for while another is being
//     applied (from a creation step of the scene being built) follows it.
//   - LoadSceneAsync: an AsyncOperation that a routine can yield. Each frame,
//     at the start of the routines phase, a load reads for asyncLoadFrames()
//     frames, its progress rising to exactly 0.9; it stays there while
//     allowSceneActivation is false, and in the first later frame in which
//     activation is allowed the scene is built and the operation is done
//     (progress 1). The step count starts in the frame after the request.
//     Loads advance side by side, in request order; a held load holds up no
//     other. The operation's priority is kept but orders nothing.
//   - UnloadSceneAsync: in the next frame, at the start of the routines phase,
//     destroys the scene's non-persistent objects and removes it. The last
//     loaded scene cannot be unloaded. Unloading the active scene makes the
//     first remaining loaded scene active.
//
// Objects and scenes. An object belongs to the scene of its root: the scene
// whose load made the root, else (a root made by code) the active scene;
// persistent roots belong to the "DontDestroyOnLoad" scene. The active scene
// is the scene of the last single load (or the first scene loaded at all).
//
// Main thread only. ResetForTests forgets the build list, the loaded scenes
// and every pending request; call it after Engine::ResetForTests.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AsyncOperation.h"

namespace engine {

class SceneObject;

enum class LoadSceneMode { Single, Additive };

// A loaded scene, by handle. A default Scene, or one that has been unloaded,
// is not valid: it has no name, build index -1 and no objects.
class Scene {
public:
    Scene() = default;

    bool IsValid() const;
    bool isLoaded() const { return IsValid(); }
    // Unique for each load of a scene; 0 for none.
    int handle() const { return handle_; }
    std::string name() const;
    int buildIndex() const;
    // Its root objects in sibling order.
    std::vector<SceneObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

    bool operator==(const Scene&) const = default;

private:
    friend class SceneManager;
    friend Scene SceneOf(const SceneObject& object);
    explicit Scene(int handle) : handle_(handle) {}
    int handle_ = 0;
};

class SceneManager {
public:
    using Builder = std::function<void()>;

    // Name of the scene that holds the persistent objects.
    static constexpr const char* PersistentSceneName = "DontDestroyOnLoad";
    static constexpr int DefaultAsyncLoadFrames = 2;

    // Adds a described scene (read from <content>/scenes/<name>.scene.json at
    // each load) to the build list and returns its build index. Adding a name
    // again replaces the earlier entry and keeps its index. Throws
    // std::invalid_argument for a name that is not a relative path of
    // non-empty names without ".", "..", '\', ':' or control characters.
    static int AddScene(std::string name);
    // The same for a scene built in code; the builder creates its objects.
    // Throws std::invalid_argument also for an empty builder.
    static int AddScene(std::string name, Builder builder);

    // The build list: -1 / "" when there is no such entry.
    static int sceneCountInBuildSettings();
    static int GetBuildIndexByName(std::string_view name);
    static std::string GetSceneNameByBuildIndex(int buildIndex);

    // False, with an error in the engine's log, when the scene is not in the
    // build list or its description cannot be read; nothing changes then.
    static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // nullptr, with an error in the log, when refused as above.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // nullptr, with an error in the log, for a scene that is not loaded, is
    // already being unloaded, is the persistent scene or is the last one.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);

    // The loaded scenes, in load order (the persistent scene is not counted).
    static int sceneCount();
    // Throws std::out_of_range outside [0, sceneCount()).
    static Scene GetSceneAt(int index);
    // Not valid before the first load.
    static Scene GetActiveScene();
    // The first loaded scene of that name; not valid when none is loaded.
    static Scene GetSceneByName(std::string_view name);
    // The scene of the persistent objects.
    static Scene GetPersistentScene();
    // True while a load has been asked for and is not yet applied.
    static bool isLoadingLevel();

    // Frames an asynchronous load reads before it can be activated (at least
    // 1; std::invalid_argument otherwise). Applies to loads requested later.
    static void SetAsyncLoadFrames(int frames);
    static int asyncLoadFrames();

    static void ResetForTests();
};

// The scene the object belongs to (see the header comment); not valid for a
// destroyed object or one made by code before any scene was loaded.
Scene SceneOf(const SceneObject& object);

}  // namespace engine
