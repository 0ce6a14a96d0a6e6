#include "contracts/levelflow/LevelLoader.h"

namespace Zintar {

engine::Ref<LevelLoader>& LevelLoader::Instance() {
    static engine::Ref<LevelLoader> instance;
    return instance;
}

LevelLoader* LevelLoader::Loader() { return Instance().Get(); }

void LevelLoader::ResetForTests() { Instance() = nullptr; }

void LevelLoader::OnCreate() {
    if (!Instance().Get()) Instance() = engine::Ref<LevelLoader>(this);
}

void LevelLoader::OnDestroyed() {
    if (Instance().Get() == this) Instance() = nullptr;
}

}  // namespace Zintar
