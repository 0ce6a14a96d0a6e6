#pragma once
// The main context's binding table: run once per process, inside the main
// context's constructor, as a fixed sequence of binding groups. A plain row
// binds a key as a singleton of its own class shared by both contexts; every
// signal that gets commands is bound that way before its commands attach, so
// they attach to the shared instance.
//
// A row is written here once its types exist; the table test lists the rows
// still to come.
#include <memory>
#include <string_view>

#include "kernel/bindings/KernelValues.h"
#include "platform/ioc/Context.h"

namespace Zintar {

class MainContextTable {
public:
    MainContextTable(ioc::Context& context, KernelValues values);

    // The groups in their fixed order, then the rows of its own.
    void StartIoc();

private:
    void BindLifeCycle();
    void BindSceneManager();
    void BindFramework();
    void BindMatch();
    void BindServices();
    void BindSocialService();
    void BindRewardService();
    void BindMysteryBox();
    void BindBillingService();
    void BindSocialNetworkService();
    void BindPublishingInterface();
    void BindSettings();
    void BindStore();
    void BindModels();
    void BindModelEvents();
    void BindModelSync();
    void BindConfigsModels();
    void BindStateModels();
    void BindRestrictions();
    void BindSounds();
    void BindAnalytics();
    void BindExamples();
    void BindEnergySystem();
    void BindTickerService();
    void BindEventSystem();
    void BindTeams();

    template <class... Keys>
    void BindShared() {
        (static_cast<void>(injectionBinder_.Bind<Keys>().ToSingleton().CrossContext()), ...);
    }
    // A value row; a missing value is logged and the key stays unbound.
    template <class Key, class Value>
    void BindValue(const std::shared_ptr<Value>& value, std::string_view what) {
        if (!value) {
            ReportMissingValue(what);
            return;
        }
        injectionBinder_.Bind<Key>().ToValue(value).CrossContext();
    }
    static void ReportMissingValue(std::string_view what);

    ioc::Context& context_;
    ioc::InjectionBinder& injectionBinder_;
    ioc::CommandBinder& commandBinder_;
    KernelValues values_;
};

}  // namespace Zintar
