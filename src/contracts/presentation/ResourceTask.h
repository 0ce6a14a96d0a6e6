#pragma once
// Tasks whose result is a resource. The asset managers make tasks over scene
// objects (ResourceTask); TypedResourceTask<T> is the same task seen as a
// task of a component type T, so callers ask for the type they use.
#include <memory>
#include <string>

#include "foundation/scene/IResourceLibrary.h"
#include "core/tasks/ITask.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

namespace Zintar::AssetManagement {

using ResourceRef = engine::Ref<engine::SceneObject>;
using ResourceTask = ITaskOf<ResourceRef>;

template <class T>
class TypedResourceTask final : public ITaskOf<engine::Ref<T>> {
public:
    using ResultHandler = typename ITaskOf<engine::Ref<T>>::ResultHandler;

    explicit TypedResourceTask(std::shared_ptr<ResourceTask> inner) : inner_(std::move(inner)) {}

    TaskState State() const override { return inner_->State(); }
    std::shared_ptr<ITask> Start(TaskResultHandler resultHandler, float timeout) override {
        inner_->Start(std::move(resultHandler), timeout);
        return this->shared_from_this();
    }
    std::shared_ptr<ITask> Start(float timeout) override {
        inner_->Start(timeout);
        return this->shared_from_this();
    }
    HandlerId SubscribeDone(TaskResultHandler handler) override { return inner_->SubscribeDone(std::move(handler)); }
    void UnsubscribeDone(HandlerId id) override { inner_->UnsubscribeDone(id); }
    void Cancel() override { inner_->Cancel(); }
    void Cancel(TaskResultHandler resultHandler) override { inner_->Cancel(std::move(resultHandler)); }
    TaskEnding Handle() override { return inner_->Handle(); }
    float StartTime() const override { return inner_->StartTime(); }
    std::string Name() const override { return inner_->Name(); }
    void Name(std::string name) override { inner_->Name(std::move(name)); }
    float Progress() const override { return inner_->Progress(); }

    engine::Ref<T> Result() const override { return As(inner_->Result()); }
    HandlerId SubscribeResultSet(ResultHandler handler) override {
        return inner_->SubscribeResultSet([handler = std::move(handler)](const ResourceRef& resource) {
            if (handler) handler(As(resource));
        });
    }
    void UnsubscribeResultSet(HandlerId id) override { inner_->UnsubscribeResultSet(id); }

    // The task over scene objects that does the work.
    const std::shared_ptr<ResourceTask>& Inner() const { return inner_; }

private:
    static engine::Ref<T> As(const ResourceRef& resource) {
        return engine::Ref<T>(IResourceLibrary::ResourceAs<T>(resource.Get()));
    }

    std::shared_ptr<ResourceTask> inner_;
};

}  // namespace Zintar::AssetManagement
