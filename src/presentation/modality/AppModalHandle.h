#pragma once
// A popup handle of the game's own popups: it names the popup's template (a
// resource path, or a scene object to show as it is), its mask kind and data
// for the view. Open takes the popup object from the kernel's pool when the
// template is pooled, else instantiates the template (or takes the given
// object), hands the data to the view and opens the view's state machine; the
// end of the popup is reported through the close-complete event, and Destroy
// gives the object back (to the pool, to its former parent, or to destruction).
//
// AppModalHandle<> is the plain form (untyped data); AppModalHandle<T> hands
// its Data to the first IModalDataReceiver<T> of the popup object.
#include <any>
#include <memory>
#include <string>

#include "foundation/scene/ObjectPool.h"
#include "foundation/scene/SceneObjectExtensions.h"
#include "platform/engine/Logger.h"
#include "contracts/presentation/IAssetManager.h"
#include "contracts/presentation/IModalHandle.h"
#include "presentation/modals/AppModalView.h"

namespace Zintar {

template <class T>
class IModalDataReceiver {
public:
    virtual ~IModalDataReceiver() = default;
    virtual void SetData(T data) = 0;
};

// What every handle does, whatever its data type.
class AppModalHandleBase : public IModalHandle {
public:
    ~AppModalHandleBase() override;
    AppModalHandleBase(const AppModalHandleBase&) = delete;
    AppModalHandleBase& operator=(const AppModalHandleBase&) = delete;

    HandlerId SubscribeCloseCompleteEvent(std::function<void(IModalHandle&)> handler) override {
        return CloseCompleteEvent.Subscribe(std::move(handler));
    }
    void UnsubscribeCloseCompleteEvent(HandlerId id) override { CloseCompleteEvent.Unsubscribe(id); }
    HandlerId SubscribeOpenHandlerEvent(std::function<void()> handler) override {
        return OpenHandlerEvent.Subscribe(std::move(handler));
    }
    void UnsubscribeOpenHandlerEvent(HandlerId id) override { OpenHandlerEvent.Unsubscribe(id); }
    HandlerId SubscribeCloseHandlerEvent(std::function<void()> handler) override {
        return CloseHandlerEvent.Subscribe(std::move(handler));
    }
    void UnsubscribeCloseHandlerEvent(HandlerId id) override { CloseHandlerEvent.Unsubscribe(id); }

    IModalMaskType MaskType() const override { return maskType_; }
    void MaskType(IModalMaskType maskType) override { maskType_ = maskType; }
    engine::SceneObject* Parent() const override { return parent_.Get(); }
    void Parent(engine::SceneObject* parent) override { parent_ = parent; }

    // The template's name; empty while a path handle has not loaded its template.
    std::string Name() const override;

    // Nothing when a view exists already.
    void Open() override;
    void Close() override;
    void MoveToBackground() override;
    void RetunToForeground() override;
    // Nothing without a view; afterwards the handle can be opened again.
    void Destroy() override;

    AppModalView* View() const { return view_.Get(); }
    bool IsUsingExistingObject() const { return !hasPath_; }
    bool IsCached() const;
    const std::string& Id() const { return id_; }
    void SetId(std::string id) { id_ = std::move(id); }
    const std::string& TemplatePath() const { return templatePath_; }
    engine::SceneObject* Template() const { return template_.Get(); }

protected:
    AppModalHandleBase();
    explicit AppModalHandleBase(engine::SceneObject* templateObject);
    explicit AppModalHandleBase(std::string templatePath);

    // Gives the handle's data to the popup object's receiver, when it has one.
    virtual void GiveData(engine::SceneObject& popup) = 0;

private:
    void Init();
    AppModalView* GetViewFromCache();
    AppModalView* CreateView();
    void PlaceUnderParent(engine::SceneObject& popup);
    void OnCloseComplete();
    void Unsubscribe();

    EventList<IModalHandle&> CloseCompleteEvent;
    EventList<> OpenHandlerEvent;
    EventList<> CloseHandlerEvent;

    bool hasPath_ = false;
    std::string templatePath_;
    engine::Ref<engine::SceneObject> template_;
    IModalMaskType maskType_ = IModalMaskType::Masked;
    engine::Ref<engine::SceneObject> parent_;
    engine::Ref<engine::SceneObject> originParent_;
    std::shared_ptr<engine::ILogger> logger;
    engine::Ref<AppModalView> view_;
    HandlerId viewCloseId_ = 0;
    std::shared_ptr<AssetManagement::IAssetManager> assetManager_;
    std::string id_;
    engine::Ref<ObjectPool> objectPool_;
};

template <class T = std::any>
class AppModalHandle final : public AppModalHandleBase {
public:
    T Data{};

    // No template: such a handle cannot open.
    AppModalHandle() = default;
    explicit AppModalHandle(engine::SceneObject* templateObject) : AppModalHandleBase(templateObject) {}
    explicit AppModalHandle(std::string templatePath) : AppModalHandleBase(std::move(templatePath)) {}
    AppModalHandle(engine::SceneObject* templateObject, T data)
        : AppModalHandleBase(templateObject), Data(std::move(data)) {}
    AppModalHandle(std::string templatePath, T data) : AppModalHandleBase(std::move(templatePath)), Data(std::move(data)) {}
    AppModalHandle(std::string templatePath, IModalMaskType maskType) : AppModalHandleBase(std::move(templatePath)) {
        MaskType(maskType);
    }
    AppModalHandle(const char* templatePath) : AppModalHandle(std::string(templatePath)) {}
    AppModalHandle(const char* templatePath, IModalMaskType maskType)
        : AppModalHandle(std::string(templatePath), maskType) {}

protected:
    void GiveData(engine::SceneObject& popup) override {
        if (auto* receiver = SceneObjectExtensions::GetComponentOrInterface<IModalDataReceiver<T>>(popup))
            receiver->SetData(Data);
    }
};

}  // namespace Zintar
