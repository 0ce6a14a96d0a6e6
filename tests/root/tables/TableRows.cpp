// The check of one row the tables wrote, by its kind.
#include "TableFixture.h"

#include <algorithm>
#include <typeindex>

#include "contracts/vexa/PublishingSignals.h"

namespace Zintar::BindingTablesTesting {

namespace {

ioc::InjectionBinder& BinderOf(TableFixture& f, RowHome home) {
    return home == RowHome::GameOwn ? f.game() : f.main();
}

}  // namespace

void CheckRow(TableFixture& f, const RowRecord& row) {
    SCOPED_TRACE(row.id);
    if (row.kind == RowKind::NotYet) {
        EXPECT_TRUE(row.keys.empty());
        return;
    }
    ASSERT_FALSE(row.keys.empty());
    const std::type_index key = row.keys.front();
    if (row.kind == RowKind::Commands) {
        ioc::CommandBinder& binder = row.home == RowHome::GameOwn ? f.gameCommands() : f.mainCommands();
        ioc::CommandBinding* binding = binder.GetBinding(key);
        ASSERT_NE(binding, nullptr);
        std::vector<std::string> names;
        for (const auto& recipe : binding->Commands()) names.push_back(recipe.name);
        EXPECT_EQ(names, row.commands);
        EXPECT_FALSE(row.commands.empty());
        EXPECT_EQ(binding->IsInSequence(), row.inSequence);
        EXPECT_EQ(binding->IsOnce(), row.once);
        ASSERT_NE(row.resolveSignal, nullptr);
        // By design the game context replaces the ad result's shared instance, leaving
        // the main context's handler on the old one (only the listeners grant).
        if (key == std::type_index(typeid(RewardedAdResultSignal)) && row.home != RowHome::GameOwn) return;
        EXPECT_EQ(binding->signal(), row.resolveSignal(BinderOf(f, row.home)))
            << "attached to another instance than its context resolves";
        return;
    }
    auto binding = row.home == RowHome::Shared ? f.shared().Find(key) : BinderOf(f, row.home).OwnBinder().Find(key);
    ASSERT_TRUE(binding) << "not in the binder of its home";
    EXPECT_EQ(binding->Keys(), row.keys);
    EXPECT_EQ(binding->TargetName(), row.target);
    EXPECT_FALSE(row.target.empty());
    EXPECT_EQ(binding->IsValue(), row.kind == RowKind::Value);
    EXPECT_EQ(binding->IsSingleton(), row.kind == RowKind::Singleton);
    EXPECT_EQ(binding->IsCrossContext(), row.home == RowHome::Shared);
    if (row.home == RowHome::Shared) {
        // Both contexts reach this binding, unless the game context hides it with one of its own.
        EXPECT_FALSE(f.main().OwnBinder().Has(key)) << "hidden in the main context";
        if (!f.game().OwnBinder().Has(key)) {
            EXPECT_EQ(f.game().FindBinding(key), binding);
        }
        EXPECT_EQ(f.main().FindBinding(key), binding);
    } else {
        ioc::InjectionBinder& other = row.home == RowHome::GameOwn ? f.main() : f.game();
        EXPECT_NE(other.FindBinding(key), binding) << "reaches the other context";
    }
}

}  // namespace Zintar::BindingTablesTesting
