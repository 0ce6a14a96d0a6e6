#pragma once
// The kernel module that creates the game database and installs or upgrades
// the player's copy. The main context binds the database this module holds,
// so every model works on the database it prepared. A database that cannot
// be installed fails the module's initialisation (the kernel logs it and
// goes on without the module).
#include <memory>

#include "data/db/GameDB.h"
#include "core/services/Module.h"

namespace Zintar {

class GameDbInitializer final : public engine::CopyableComponent<GameDbInitializer, Module> {
public:
    GameDbInitializer() = default;
    // A copy of the kernel's template: its stage, no database.
    GameDbInitializer(const GameDbInitializer& other);
    ~GameDbInitializer() override = default;

    // The database made by the initialisation; none before it.
    std::shared_ptr<Zintar::GameDB> GameDB() const { return gameDB_; }

protected:
    // One step: makes the database and installs (or, in the editor in a
    // scene whose name contains "Upload", opens the shipped file in place).
    engine::Routine ModuleInitializer() override;
    void OnApplicationPause(bool paused) override;
    // Terminates the database.
    void OnDestroyed() override;

private:
    static engine::Routine Initialize(engine::Ref<GameDbInitializer> self);

    std::shared_ptr<Zintar::GameDB> gameDB_;
};

}  // namespace Zintar
