#pragma once
// The default asset manager, over the engine's packed resources: templates
// registered in code or shipped as descriptions under content/resources. It
// keeps no cache of its own and holds no bundles: its bundle and resource
// cachers end at once.
//
// GetResource with isCascading first asks the framework folders (through the
// loader the kernel gives it), most specific first, and keeps that resource
// only when it is of the type asked for; otherwise, and without the cascade,
// the plain path counts. The kernel's lookup is quiet: a popup packed at its
// plain path warns nothing; a name found nowhere is warned once, here.
#include <functional>
#include <memory>
#include <string>

#include "core/tasks/IRoutineFactory.h"
#include "core/tasks/RoutineTask.h"
#include "contracts/presentation/IAssetManager.h"

namespace Zintar::AssetManagement {

// The kernel's lookup of a template in the framework folders (it logs its own misses).
using FrameworkResourceLoader = std::function<engine::SceneObject*(const std::string& name)>;

class EngineAssetManager final : public IAssetManager {
public:
    // A task around one resource that is complete from the start: every start
    // reports Done at once (and the resource, when there is one, through
    // ResultSet), to every handler added so far. It cannot be cancelled.
    class ResourceLoader final : public ResourceTask {
    public:
        // Made from a resource that is already loaded (none allowed).
        ResourceLoader(engine::SceneObject* resource, ResourceTypeTest serves);
        // Made from a path that each start loads.
        ResourceLoader(std::string asset, ResourceTypeTest serves);

        TaskState State() const override { return taskState_; }
        std::shared_ptr<ITask> Start(TaskResultHandler resultHandler, float timeout) override;
        std::shared_ptr<ITask> Start(float timeout) override;
        HandlerId SubscribeDone(TaskResultHandler handler) override { return Done.Subscribe(std::move(handler)); }
        void UnsubscribeDone(HandlerId id) override { Done.Unsubscribe(id); }
        // Adds the handler, then as Cancel(): nothing is reported.
        void Cancel(TaskResultHandler resultHandler) override;
        // Only warns: loading cannot be stopped.
        void Cancel() override;
        TaskEnding Handle() override { return TaskEnding::Done; }
        float StartTime() const override { return startTime_; }
        std::string Name() const override { return name_; }
        void Name(std::string name) override { name_ = std::move(name); }
        float Progress() const override { return 1.0f; }
        ResourceRef Result() const override { return resource_; }
        HandlerId SubscribeResultSet(ResultHandler handler) override { return ResultSet.Subscribe(std::move(handler)); }
        void UnsubscribeResultSet(HandlerId id) override { ResultSet.Unsubscribe(id); }

    private:
        std::string name_;
        std::string asset_;
        EventList<TaskEnding> Done;
        TaskState taskState_ = TaskState::Ready;
        float startTime_ = 0;
        ResourceRef resource_;
        EventList<const ResourceRef&> ResultSet;
        ResourceTypeTest serves_ = nullptr;
        bool fromPath_ = false;
    };

    // The routine factory its routines run on (the kernel), which must outlive
    // it, and the kernel's framework-folder lookup (without one, the cascade
    // finds nothing there and only the plain path counts).
    explicit EngineAssetManager(IRoutineFactory& owner, FrameworkResourceLoader loadFrameworkResource = {});

    // A task of the resolver's factory over a routine that ends at its first step.
    std::shared_ptr<ITask> GetInitializer(IServiceResolver& resolver) override;

    void LoadResources(const std::vector<std::string>& names, ResourcesHandler handler) override;
    // Both return the shared factory of the routine that ends at once.
    EnumeratorFactory GetBundleCacher(const std::vector<std::string>& bundleNames) override;
    EnumeratorFactory GetResourceCacher(const std::vector<std::string>& resourceNames) override;

protected:
    engine::SceneObject* FindResource(const std::string& name) override;
    engine::SceneObject* FindResourceOf(const std::string& name, bool isCascading, ResourceTypeTest serves) override;
    // Loads at once and returns a loader made from the resource; on the next
    // frame a routine on the owner starts the loader, so a caller that only
    // subscribes hears Done (and ResultSet) then.
    std::shared_ptr<ResourceTask> LoadResourceOf(const std::string& name, ResourceTypeTest serves) override;

private:
    static engine::Routine Resulter(std::shared_ptr<ResourceLoader> loader);

    IRoutineFactory* owner_;
    FrameworkResourceLoader loadFrameworkResource_;
};

}  // namespace Zintar::AssetManagement
