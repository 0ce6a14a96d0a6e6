/*
 * Registers a factory under each component name; the factory builds a default object, lays the
 * description's settings over it and returns it. Small readers in the unnamed namespace hold the
 * parts that several components share: transitions, number lists, and the hider settings. A bad
 * value throws TemplateError out of the factory, so the half-filled component is dropped and never
 * handed back.
 */
#include "presentation/scenes/SceneComponentTypes.h"

#include <string>
#include <vector>

#include "platform/engine/ResourceFiles.h"
#include "presentation/scenes/ObjectHider.h"
#include "presentation/scenes/SceneCamera.h"
#include "presentation/scenes/SceneController.h"
#include "presentation/scenes/SceneCrossfade.h"
#include "presentation/scenes/SceneFadeOutIn.h"
#include "presentation/scenes/SceneIocBridge.h"
#include "presentation/scenes/SceneLoader.h"
#include "presentation/scenes/SceneManager.h"
#include "presentation/scenes/ShaderSceneTransition.h"
#include "presentation/scenes/UIChangeScene.h"

namespace Zintar::SceneManager {

namespace {

using engine::ComponentSettings;
using engine::TemplateError;

// A template's transition, by resource path; none when the setting is absent.
SceneTransition* ReadTransition(const ComponentSettings& s, const char* key) {
    std::string path;
    // Absent and wrong are kept apart: no setting gives null, while a path that loads nothing
    // throws, so a mistyped path is not mistaken for having no transition.
    if (!s.Read(key, path)) return nullptr;
    SceneTransition* transition = engine::ResourceFiles::Load<SceneTransition>(path);
    if (!transition)
        throw TemplateError(s.TypeName() + ": \"" + key + "\" names no transition template: " + path);
    return transition;
}

// An empty result means the setting is absent. A list of any other length than count throws, even
// an empty one, so callers that have checked empty() may index up to count - 1.
std::vector<float> ReadFloats(const ComponentSettings& s, const char* key, std::size_t count) {
    std::vector<float> values;
    if (!s.Read(key, values)) return {};
    if (values.size() != count)
        throw TemplateError(s.TypeName() + ": \"" + key + "\" needs " + std::to_string(count) + " numbers");
    return values;
}

void ReadTransitionSettings(const ComponentSettings& s, SceneTransition& t) {
    s.Read("transitionOutMinimalDuration", t.transitionOutMinimalDuration);
    s.Read("transitionInMinimalDuration", t.transitionInMinimalDuration);
    s.Read("transitionName", t.transitionName);
}

// T must derive from SceneTransition. Settings that belong to T alone are read by the caller
// afterwards.
template <class T>
std::shared_ptr<T> MakeTransition(const ComponentSettings& s) {
    auto t = std::make_shared<T>();
    ReadTransitionSettings(s, *t);
    return t;
}

// Takes the base type, so SceneLoader reuses it for the settings it shares with ObjectHider. The
// lists are read through local vectors because the fields are optional: an absent list leaves its
// field unset, while a present but empty one sets it to an empty list.
void ReadHiderSettings(const ComponentSettings& s, ObjectHider& h) {
    std::vector<std::string> names;
    if (s.Read("deactivateByName", names)) h.deactivateByName = names;
    std::vector<std::string> tags;
    if (s.Read("deactivateByTag", tags)) h.deactivateByTag = tags;
    s.Read("deactivate", h.deactivate);
    s.Read("reactivate", h.reactivate);
}

}  // namespace

// The factories capture nothing and run later, when a component is built, so errors in settings
// surface then and not during registration.
void RegisterSceneComponentTypes() {
    using engine::ComponentTypes;
    ComponentTypes::Register("SceneManager", [](const ComponentSettings& s) {
        auto m = std::make_shared<SceneManager>();
        s.Read("sceneUnloadTimeout", m->sceneUnloadTimeout);
        s.Read("asyncLoading", m->asyncLoading);
        s.Read("asyncPreloading", m->asyncPreloading);
        s.Read("additiveLoaderWatermark", m->additiveLoaderWatermark);
        s.Read("additiveLoaderDelay", m->additiveLoaderDelay);
        nlohmann::json mapping;
        if (s.Read("sceneMapping", mapping)) {
            if (!mapping.is_array()) throw TemplateError("SceneManager: \"sceneMapping\" must be a list");
            for (const auto& entry : mapping) {
                // The contains checks must come before the indexing, because indexing a const JSON
                // object with a missing key is undefined behaviour. One bad entry refuses the
                // whole component.
                if (!entry.is_object() || !entry.contains("First") || !entry.contains("Second") ||
                    !entry["First"].is_string() || !entry["Second"].is_string())
                    throw TemplateError("SceneManager: each \"sceneMapping\" entry needs \"First\" and \"Second\" texts");
                // Pairs keep the order of the list, and a repeated First is kept as a further
                // pair. An entry with First "Menu" and Second "MainMenu" becomes the pair ("Menu",
                // "MainMenu").
                m->sceneMapping.emplace_back(entry["First"].get<std::string>(), entry["Second"].get<std::string>());
            }
        }
        m->defaultSceneTransition = ReadTransition(s, "defaultSceneTransition");
        return m;
    });
    ComponentTypes::Register("SceneController", [](const ComponentSettings& s) {
        auto c = std::make_shared<SceneController>();
        s.Read("handleBackButton", c->handleBackButton);
        s.Read("sceneName", c->sceneName);
        s.Read("forceInitScene", c->forceInitScene);
        // Read as a plain int so that the range can be checked before the cast. Testing is the
        // upper bound, so -1 and 5 are refused; an enumerator added after Testing would need this
        // check and its message changed.
        int type = static_cast<int>(c->sceneType);
        if (s.Read("sceneType", type)) {
            if (type < 0 || type > static_cast<int>(SceneType::Testing))
                throw TemplateError("SceneController: \"sceneType\" must be 0 to 4");
            c->sceneType = static_cast<SceneType>(type);
        }
        return c;
    });
    ComponentTypes::Register("SceneTransition", [](const ComponentSettings& s) { return MakeTransition<SceneTransition>(s); });
    ComponentTypes::Register("SceneCrossfade", [](const ComponentSettings& s) { return MakeTransition<SceneCrossfade>(s); });
    ComponentTypes::Register("SceneFadeOutIn", [](const ComponentSettings& s) {
        auto t = MakeTransition<SceneFadeOutIn>(s);
        // ReadFloats has already ensured four numbers, so a non-empty result can be indexed
        // directly; an absent colour keeps the default.
        if (auto c = ReadFloats(s, "fadeColor", 4); !c.empty()) t->fadeColor = engine::Color(c[0], c[1], c[2], c[3]);
        s.Read("fadeIn", t->fadeIn);
        s.Read("fadeOut", t->fadeOut);
        return t;
    });
    ComponentTypes::Register("ShaderSceneTransition", [](const ComponentSettings& s) {
        auto t = MakeTransition<ShaderSceneTransition>(s);
        std::string shader;
        // Each component gets a material of its own, made when a shader is named, so changing one
        // transition's material does not touch another's.
        if (s.Read("shader", shader)) t->material = std::make_shared<engine::Material>(shader);
        s.Read("targetCameraName", t->targetCameraName);
        return t;
    });
    ComponentTypes::Register("ObjectHider", [](const ComponentSettings& s) {
        auto h = std::make_shared<ObjectHider>();
        ReadHiderSettings(s, *h);
        return h;
    });
    ComponentTypes::Register("SceneLoader", [](const ComponentSettings& s) {
        auto l = std::make_shared<SceneLoader>();
        // The hider part is filled first through the base, then the loader's own settings.
        ReadHiderSettings(s, *l);
        s.Read("realScene", l->realScene);
        s.Read("forceInitScene", l->forceInitScene);
        s.Read("minimumTime", l->minimumTime);
        s.Read("loadTimeout", l->loadTimeout);
        s.Read("cleanup", l->cleanup);
        l->sceneTransition = ReadTransition(s, "sceneTransition");
        return l;
    });
    // These two are registered by type alone and read no settings here.
    ComponentTypes::Register<Zintar::SceneIocBridge>("SceneIocBridge");
    ComponentTypes::Register<Zintar::UIChangeScene>("UIChangeScene");
    ComponentTypes::Register("SceneCamera", [](const ComponentSettings& s) {
        auto c = std::make_shared<Zintar::SceneCamera>();
        s.Read("orthographicSize", c->orthographicSize);
        // The vector is stored as given, without normalising. SceneCamera multiplies it by the
        // distance, so [0, 0, 2] puts the camera twice as far away as [0, 0, 1].
        if (auto n = ReadFloats(s, "normal", 3); !n.empty()) c->normal = engine::Vector3{n[0], n[1], n[2]};
        return c;
    });
}

}  // namespace Zintar::SceneManager
