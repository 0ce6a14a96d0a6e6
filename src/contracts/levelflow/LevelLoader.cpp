/*
 * Holds the one current loader and the shared level name, and routes requests for the corridor,
 * map or level scene. A request goes to the current loader's virtual switch, or straight to the
 * scene manager when there is none. A loader takes part only after MakeCurrent, and its destructor
 * gives the place up.
 */
#include "contracts/levelflow/LevelLoader.h"

#include "platform/engine/Debug.h"
#include "platform/engine/SceneManager.h"

namespace Zintar {
namespace {

LevelLoaderBase*& Current() {
    static LevelLoaderBase* current = nullptr;
    return current;
}

}  // namespace

LevelLoaderBase* LevelLoaderBase::Loader() { return Current(); }

std::string& LevelLoaderBase::levelName() {
    static std::string name;
    return name;
}

namespace {

// Without a loader that switches sequences the scene itself is loaded at
// once, so a level played without the level flow can still leave.
bool LoadDirectly(const char* scene) {
    if (engine::SceneManager::LoadScene(scene)) return true;
    engine::Debug::LogError(std::string("LevelLoader - the scene ") + scene + " could not be loaded");
    return false;
}

// The callback lets this free function reach the protected SwitchTo: the lambdas are written
// inside member functions and so have access.
bool SwitchWithLoader(const char* scene, bool (*call)(LevelLoaderBase&)) {
    if (LevelLoaderBase* loader = LevelLoaderBase::Loader()) return call(*loader);
    return LoadDirectly(scene);
}

}  // namespace

bool LevelLoaderBase::LoadCorridor() {
    return SwitchWithLoader("Corridor", [](LevelLoaderBase& l) { return l.SwitchTo(Switch::Corridor); });
}

bool LevelLoaderBase::LoadMap() {
    return SwitchWithLoader("Map", [](LevelLoaderBase& l) { return l.SwitchTo(Switch::Map); });
}

bool LevelLoaderBase::LoadLevel() {
    return SwitchWithLoader("Game", [](LevelLoaderBase& l) { return l.SwitchTo(Switch::Level); });
}

bool LevelLoaderBase::SwitchTo(Switch target) {
    switch (target) {
        case Switch::Corridor: return LoadDirectly("Corridor");
        case Switch::Map: return LoadDirectly("Map");
        case Switch::Level: return LoadDirectly("Game");
    }
    return false;
}

// Forgets the current loader without destroying it.
void LevelLoaderBase::ResetForTests() {
    Current() = nullptr;
    levelName().clear();
}

bool LevelLoaderBase::MakeCurrent() {
    // Calling again on the current loader still returns true; a second loader gets false and
    // changes nothing.
    if (Current()) return Current() == this;
    Current() = this;
    return true;
}

void LevelLoaderBase::Release() {
    // The check matters because every loader's destructor comes here, including one that never
    // became current.
    if (Current() == this) Current() = nullptr;
}

}  // namespace Zintar
