#pragma once
// Both binding tables applied to two fresh contexts, main first, as the IoC
// root builds them, with the rows each table wrote.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <deque>
#include <vector>

#include "data/db/NullGameDB.h"
#include "data/models/SyncSignals.h"
#include "root/tables/GameContextTable.h"
#include "root/rows/KernelValues.h"
#include "root/rows/RowTable.h"
#include "root/tables/MainContextTable.h"
#include "core/tasks/TaskQueue.h"
#include "platform/engine/SceneObject.h"
#include "platform/ioc/Context.h"
#include "kernel/application/EngineAssetManager.h"
#include "kernel/application/EngineSceneManager.h"
#include "contracts/presentation/NullGeneralDialogService.h"
#include "contracts/presentation/NullModalityManager.h"

namespace Zintar::BindingTablesTesting {

class TableFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ioc::Context::ResetForTests();
        kernelObject_ = engine::SceneObject::Create("Kernel");
        // The kernel is both the routine factory and the task factory.
        auto kernel = engine::Ref<TaskQueue>(kernelObject_->AddComponent<TaskQueue>()).Lock();
        values_.routineFactory = kernel;
        values_.taskFactory = kernel;
        values_.modalityManager = std::make_shared<NullModalityManager>();
        values_.sceneManager = std::make_shared<SceneManager::EngineSceneManager>();
        values_.assetManager = std::make_shared<AssetManagement::EngineAssetManager>(*kernel);
        values_.generalDialog = std::make_shared<NullGeneralDialogService>();
        values_.gameDB = std::make_shared<NullGameDB>();
        values_.objectPool = engine::Ref<ObjectPool>(kernelObject_->AddComponent<ObjectPool>()).Lock();
        values_.contextObject = engine::Ref<engine::SceneObject>(kernelObject_);
    }
    void TearDown() override {
        game_.reset();
        main_.reset();
        ioc::Context::ResetForTests();
    }

    void BuildMain() {
        main_ = std::make_unique<ioc::Context>();
        MainContextTable table(*main_, values_);
        table.StartIoc();
        mainRows_ = table.Rows().Rows();
    }
    void BuildGame() {
        game_ = std::make_unique<ioc::Context>();
        GameContextTable table(*game_);
        table.StartIoc();
        gameRows_ = table.Rows().Rows();
    }
    void BuildBoth() {
        BuildMain();
        BuildGame();
    }

public:
    ioc::InjectionBinder& main() { return main_->injectionBinder(); }
    ioc::InjectionBinder& game() { return game_->injectionBinder(); }
    ioc::CommandBinder& mainCommands() { return main_->commandBinder(); }
    ioc::CommandBinder& gameCommands() { return game_->commandBinder(); }
    ioc::Binder& shared() { return main().CrossContextBinder(); }
    const KernelValues& values() const { return values_; }
    engine::SceneObject* kernelObject() const { return kernelObject_; }
    ioc::Context& mainContext() { return *main_; }
    const std::deque<RowRecord>& mainRows() const { return mainRows_; }
    const std::deque<RowRecord>& gameRows() const { return gameRows_; }

protected:
    engine::SceneObject* kernelObject_ = nullptr;
    KernelValues values_;
    std::unique_ptr<ioc::Context> main_;
    std::unique_ptr<ioc::Context> game_;
    std::deque<RowRecord> mainRows_;
    std::deque<RowRecord> gameRows_;
};

// The rows the tables wrote, in binding order, main first.
inline std::vector<RowRecord> AllRows(const std::deque<RowRecord>& main, const std::deque<RowRecord>& game) {
    std::vector<RowRecord> rows(main.begin(), main.end());
    rows.insert(rows.end(), game.begin(), game.end());
    return rows;
}

// Checks one written row against the binders: its keys, its options, where
// it lives, and that both contexts reach the one object a shared row names.
void CheckRow(TableFixture& f, const RowRecord& row);

}  // namespace Zintar::BindingTablesTesting
