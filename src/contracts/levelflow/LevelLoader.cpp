#include "contracts/levelflow/LevelLoader.h"

#include "platform/engine/Debug.h"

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

bool SwitchWithLoader(const char* what, bool (*call)(LevelLoaderBase&)) {
    if (LevelLoaderBase* loader = LevelLoaderBase::Loader()) return call(*loader);
    engine::Debug::LogError(std::string("LevelLoader: no live loader; the ") + what + " is not loaded");
    return false;
}

}  // namespace

bool LevelLoaderBase::LoadCorridor() {
    return SwitchWithLoader("corridor", [](LevelLoaderBase& l) { return l.SwitchTo(Switch::Corridor); });
}

bool LevelLoaderBase::LoadMap() {
    return SwitchWithLoader("map", [](LevelLoaderBase& l) { return l.SwitchTo(Switch::Map); });
}

bool LevelLoaderBase::LoadLevel() {
    return SwitchWithLoader("level", [](LevelLoaderBase& l) { return l.SwitchTo(Switch::Level); });
}

bool LevelLoaderBase::SwitchTo(Switch target) {
    (void)target;
    engine::Debug::LogError("LevelLoader: this loader cannot switch scenes");
    return false;
}

void LevelLoaderBase::ResetForTests() {
    Current() = nullptr;
    levelName().clear();
}

bool LevelLoaderBase::MakeCurrent() {
    if (Current()) return Current() == this;
    Current() = this;
    return true;
}

void LevelLoaderBase::Release() {
    if (Current() == this) Current() = nullptr;
}

}  // namespace Zintar
