#pragma once
// Both binding tables applied to two fresh contexts, main first, as the IoC
// root builds them, and the checks that describe one row each.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "data/db/NullGameDB.h"
#include "data/models/SyncSignals.h"
#include "kernel/bindings/GameContextTable.h"
#include "kernel/bindings/KernelValues.h"
#include "kernel/bindings/MainContextTable.h"
#include "kernel/tasks/TaskQueue.h"
#include "platform/engine/SceneObject.h"
#include "platform/ioc/Context.h"
#include "presentation/interfaces/EngineAssetManager.h"
#include "presentation/interfaces/EngineSceneManager.h"
#include "presentation/interfaces/NullGeneralDialogService.h"
#include "presentation/interfaces/NullModalityManager.h"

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
        MainContextTable(*main_, values_).StartIoc();
    }
    void BuildGame() {
        game_ = std::make_unique<ioc::Context>();
        GameContextTable(*game_).StartIoc();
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

protected:
    engine::SceneObject* kernelObject_ = nullptr;
    KernelValues values_;
    std::unique_ptr<ioc::Context> main_;
    std::unique_ptr<ioc::Context> game_;
};

// Where a row's binding lives.
enum class Home { MainOwn, GameOwn, Shared };

enum CommandOptions : unsigned { kNoOption = 0, kInSequence = 1, kOnce = 2 };
enum Lifetime { kSingleton, kNewPerRequest };

// One row of a table: its id ("context.Group.Key"), where its binding lives
// (for injection rows) and the check of its keys and options. A row whose
// types do not exist yet has no check.
struct Row {
    std::string id;
    bool isBinding = false;
    Home home = Home::Shared;
    std::type_index key = typeid(void);
    std::function<void(TableFixture&)> check;
};

inline Row NotYet(std::string id) {
    return Row{std::move(id), false, Home::Shared, typeid(void), {}};
}

inline ioc::InjectionBinder& BinderOf(TableFixture& f, Home home) {
    return home == Home::GameOwn ? f.game() : f.main();
}

template <class T>
constexpr bool kIsSignal = std::is_base_of_v<ioc::SignalBase, T> || std::is_base_of_v<NamesSignal, T>;

// A plain row: a singleton of the key's own class, shared by both contexts.
// A signal resolves to one instance through both contexts, unless the game
// context hides it with a binding of its own.
template <class T>
Row Shared(std::string id) {
    Row row{id, true, Home::Shared, typeid(T), {}};
    row.check = [id](TableFixture& f) {
        auto binding = f.shared().Find(typeid(T));
        ASSERT_TRUE(binding) << id << ": not in the shared binder";
        EXPECT_TRUE(binding->IsSingleton()) << id;
        EXPECT_FALSE(binding->IsValue()) << id;
        EXPECT_TRUE(binding->IsCrossContext()) << id;
        EXPECT_EQ(binding->Keys(), std::vector<std::type_index>{typeid(T)}) << id;
        EXPECT_EQ(binding->TargetName(), ioc::KeyName(typeid(T))) << id;
        EXPECT_FALSE(f.main().OwnBinder().Has<T>()) << id << ": hidden in the main context";
        const bool hiddenInGame = f.game().OwnBinder().Has<T>();
        if constexpr (kIsSignal<T>) {
            auto throughMain = f.main().GetInstance<T>();
            auto throughGame = f.game().GetInstance<T>();
            if (hiddenInGame) {
                EXPECT_NE(throughMain, throughGame) << id;
            } else {
                EXPECT_EQ(throughMain, throughGame) << id;
            }
        } else {
            EXPECT_FALSE(hiddenInGame) << id;
            EXPECT_EQ(f.main().FindBinding(typeid(T)), f.game().FindBinding(typeid(T))) << id;
        }
    };
    return row;
}

// A singleton of the key's own class seen only by its own context.
template <class T>
Row Local(std::string id, Home home) {
    Row row{id, true, home, typeid(T), {}};
    row.check = [id, home](TableFixture& f) {
        ioc::InjectionBinder& own = BinderOf(f, home);
        ioc::InjectionBinder& other = home == Home::GameOwn ? f.main() : f.game();
        auto binding = own.OwnBinder().Find(typeid(T));
        ASSERT_TRUE(binding) << id << ": not in its context's own binder";
        EXPECT_TRUE(binding->IsSingleton()) << id;
        EXPECT_FALSE(binding->IsCrossContext()) << id;
        EXPECT_EQ(binding->TargetName(), ioc::KeyName(typeid(T))) << id;
        EXPECT_FALSE(f.shared().Find(typeid(T)) == binding) << id;
        if (auto seenByOther = other.FindBinding(typeid(T))) {
            EXPECT_NE(seenByOther, binding) << id << ": reaches the other context";
            if constexpr (kIsSignal<T>) {
                EXPECT_NE(own.GetInstance<T>(), other.GetInstance<T>()) << id;
            }
        }
    };
    return row;
}

// A key (or several keys of one binding) bound to an implementation class.
template <class Impl, class... Keys>
Row Implementation(std::string id, Home home, Lifetime lifetime) {
    using First = std::tuple_element_t<0, std::tuple<Keys...>>;
    Row row{id, true, home, typeid(First), {}};
    row.check = [id, home, lifetime](TableFixture& f) {
        auto binding = home == Home::Shared ? f.shared().Find(typeid(First))
                                            : BinderOf(f, home).OwnBinder().Find(typeid(First));
        ASSERT_TRUE(binding) << id;
        EXPECT_EQ(binding->Keys(), (std::vector<std::type_index>{typeid(Keys)...})) << id;
        EXPECT_EQ(binding->TargetName(), ioc::KeyName(typeid(Impl))) << id;
        EXPECT_EQ(binding->IsSingleton(), lifetime == kSingleton) << id;
        EXPECT_EQ(binding->IsCrossContext(), home == Home::Shared) << id;
        EXPECT_FALSE(binding->IsValue()) << id;
    };
    return row;
}

// A key bound, shared by both contexts, to an object read when the table ran.
template <class Key>
Row Value(std::string id, std::function<std::shared_ptr<Key>(TableFixture&)> expected) {
    Row row{id, true, Home::Shared, typeid(Key), {}};
    row.check = [id, expected](TableFixture& f) {
        auto binding = f.shared().Find(typeid(Key));
        ASSERT_TRUE(binding) << id;
        EXPECT_TRUE(binding->IsValue()) << id;
        EXPECT_TRUE(binding->IsCrossContext()) << id;
        EXPECT_EQ(f.main().GetInstance<Key>(), expected(f)) << id;
        EXPECT_EQ(f.game().GetInstance<Key>(), expected(f)) << id;
    };
    return row;
}

// The commands of a signal in one context's command binder, attached to the
// instance that context resolves.
template <class S>
Row Commands(std::string id, Home home, std::vector<std::string> commands, unsigned options) {
    Row row{id, false, home, typeid(S), {}};
    row.check = [id, home, commands, options](TableFixture& f) {
        ioc::CommandBinder& binder = home == Home::GameOwn ? f.gameCommands() : f.mainCommands();
        ioc::CommandBinding* binding = binder.GetBinding<S>();
        ASSERT_NE(binding, nullptr) << id;
        std::vector<std::string> names;
        for (const auto& recipe : binding->Commands()) names.push_back(recipe.name);
        EXPECT_EQ(names, commands) << id;
        EXPECT_EQ(binding->IsInSequence(), (options & kInSequence) != 0) << id;
        EXPECT_EQ(binding->IsOnce(), (options & kOnce) != 0) << id;
        EXPECT_EQ(binding->signal(),
                  std::static_pointer_cast<ioc::SignalBase>(BinderOf(f, home).GetInstance<S>()))
            << id << ": attached to another instance than its context resolves";
    };
    return row;
}

// Every row of both tables in binding order (TableRows.cpp).
const std::vector<Row>& MainRows();
const std::vector<Row>& GameRows();

}  // namespace Zintar::BindingTablesTesting
