#include "contracts/levelflow/LevelLoader.h"

#include "platform/engine/Debug.h"
#include "platform/engine/SceneManager.h"

namespace Zintar {

engine::Ref<LevelLoader>& LevelLoader::Instance() {
    static engine::Ref<LevelLoader> instance;
    return instance;
}

LevelLoader* LevelLoader::Loader() { return Instance().Get(); }

void LevelLoader::ResetForTests() {
    Instance() = nullptr;
    levelName().clear();
}

std::string& LevelLoader::levelName() {
    static std::string name;
    return name;
}

namespace {

bool Load(const char* scene) {
    if (engine::SceneManager::LoadScene(scene)) return true;
    engine::Debug::LogError(std::string("LevelLoader - the scene ") + scene + " could not be loaded");
    return false;
}

}  // namespace

bool LevelLoader::LoadMap() { return Load("Map"); }
bool LevelLoader::LoadLevel() { return Load("Game"); }
bool LevelLoader::LoadCorridor() { return Load("Corridor"); }

void LevelLoader::OnCreate() {
    if (!Instance().Get()) Instance() = engine::Ref<LevelLoader>(this);
}

void LevelLoader::OnDestroyed() {
    if (Instance().Get() == this) Instance() = nullptr;
}

}  // namespace Zintar
