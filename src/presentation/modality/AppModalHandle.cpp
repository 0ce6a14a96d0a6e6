/*
 * Carries one popup through its life: Open gets a view from the pool or from CreateView, gives it
 * the data and opens it; the view's close-complete event comes back through OnCloseComplete;
 * Destroy gives up the popup object. view_ is the state they share: while it is set Open does
 * nothing, and Close and the background moves are passed to it. Closing does not clear it, so a
 * handle whose popup still exists needs Destroy before it can open again.
 */
#include "presentation/modality/AppModalHandle.h"

#include "kernel/application/GameApplication.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

namespace {
constexpr const char* Tag = "AppModalHandle";
}

AppModalHandleBase::AppModalHandleBase() { Init(); }

AppModalHandleBase::AppModalHandleBase(engine::SceneObject* templateObject) : template_(templateObject) { Init(); }

AppModalHandleBase::AppModalHandleBase(std::string templatePath) : hasPath_(true), templatePath_(std::move(templatePath)) {
    Init();
}

// The view's close handler captures this handle as a plain pointer, so it must be removed before
// the handle dies. The popup object itself is left alone.
AppModalHandleBase::~AppModalHandleBase() { Unsubscribe(); }

// The asset manager and pool are looked up once, at construction. A handle made before the kernel
// exists keeps neither, so it never counts as cached and cannot load a template by path.
void AppModalHandleBase::Init() {
    logger = engine::Logger::Default();
    if (IGameApplication* kernel = GameApplication::Instance()) {
        assetManager_ = kernel->AssetManager();
        // The pool is looked up on the kernel's own scene object, which works only when the kernel
        // is an engine component.
        if (auto* component = dynamic_cast<engine::Component*>(kernel))
            objectPool_ = component->GetComponent<ObjectPool>();
    }
    maskType_ = IModalMaskType::Masked;
}

std::string AppModalHandleBase::Name() const {
    auto* t = template_.Get();
    return t ? t->name() : std::string();
}

// Asks by template object when there is one, else by path. GetViewFromCache makes the same choice,
// and it uses the pool unchecked because Open calls it only after this returned true.
bool AppModalHandleBase::IsCached() const {
    auto* pool = objectPool_.Get();
    if (pool == nullptr) return false;
    if (auto* t = template_.Get()) return pool->IsInPool(t);
    return hasPath_ && pool->IsInPool(templatePath_);
}

void AppModalHandleBase::Open() {
    if (view_.Get() != nullptr) return;
    AppModalView* view = IsCached() ? GetViewFromCache() : CreateView();
    // The lookup has already raised CloseCompleteEvent for the failure, so subscribers hear of an
    // end although OpenHandlerEvent was not raised.
    if (view == nullptr) return;
    view_ = view;
    // Data and the close subscription come before the view opens, so it opens with its content set
    // and even a close during opening is reported.
    GiveData(view->sceneObject());
    viewCloseId_ = view->SubscribeCloseCompleteEvent([this] { OnCloseComplete(); });
    OpenHandlerEvent.Invoke();
    view->Open();
}

void AppModalHandleBase::PlaceUnderParent(engine::SceneObject& popup) {
    // Without a popup parent (no canvas found) the popup keeps its own place.
    auto* parent = parent_.Get();
    if (parent == nullptr || popup.transform().parent() == &parent->transform()) return;
    popup.transform().SetParent(&parent->transform(), false);
}

AppModalView* AppModalHandleBase::GetViewFromCache() {
    auto* pool = objectPool_.Get();
    engine::SceneObject* instance = template_.Get() ? pool->Allocate(template_.Get()) : pool->Allocate(templatePath_);
    if (instance == nullptr) {
        logger->LogError(Tag, "GetViewFromCache " + templatePath_ + " not allocated by the pool");
        CloseCompleteEvent.Invoke(*this);
        return nullptr;
    }
    PlaceUnderParent(*instance);
    auto* view = instance->GetComponent<AppModalView>();
    if (view == nullptr) {
        logger->LogError(Tag, "GetViewFromCache " + instance->name() + " dous not contain AppModalBase component");
        engine::Destroy(instance);
        CloseCompleteEvent.Invoke(*this);
        return nullptr;
    }
    return view;
}

AppModalView* AppModalHandleBase::CreateView() {
    engine::SceneObject* popup = nullptr;
    if (IsUsingExistingObject()) {
        popup = template_.Get();
        if (popup == nullptr) {
            // A handle without a template (or whose object is gone) cannot open.
            logger->LogError(Tag, "Open without a template object");
            CloseCompleteEvent.Invoke(*this);
            return nullptr;
        }
        auto* parent = popup->transform().parent();
        // Remembered before PlaceUnderParent moves the object, so that Destroy can put it back. A
        // root object has no origin and is destroyed there instead.
        originParent_ = parent ? &parent->sceneObject() : nullptr;
    } else {
        engine::SceneObject* loaded =
            assetManager_ ? assetManager_->GetResource<engine::SceneObject>(templatePath_, true) : nullptr;
        // Kept so that Name and later pool checks use the loaded object; the handle still counts
        // as a path handle because hasPath_ does not change.
        template_ = loaded;
        if (loaded == nullptr) {
            logger->LogError(Tag, "Open prefab " + templatePath_ + " not found");
            CloseCompleteEvent.Invoke(*this);
            return nullptr;
        }
        popup = engine::Instantiate(*loaded);
    }
    PlaceUnderParent(*popup);
    auto* view = popup->GetComponent<AppModalView>();
    if (view == nullptr) {
        logger->LogError(Tag, "Open " + popup->name() + " does not contain AppModalBase component");
        engine::Destroy(popup);
        CloseCompleteEvent.Invoke(*this);
        return nullptr;
    }
    return view;
}

void AppModalHandleBase::Close() {
    if (auto* view = view_.Get()) view->Close();
}

void AppModalHandleBase::MoveToBackground() {
    if (auto* view = view_.Get()) view->MoveToBackground();
}

void AppModalHandleBase::RetunToForeground() {
    if (auto* view = view_.Get()) view->RetunToForeground();
}

// view_ stays set here, so handlers can still reach the popup through View and may call Destroy.
void AppModalHandleBase::OnCloseComplete() {
    CloseHandlerEvent.Invoke();
    CloseCompleteEvent.Invoke(*this);
}

void AppModalHandleBase::Unsubscribe() {
    if (auto* view = view_.Get()) view->UnsubscribeCloseCompleteEvent(viewCloseId_);
    viewCloseId_ = 0;
}

void AppModalHandleBase::Destroy() {
    AppModalView* view = view_.Get();
    if (view == nullptr) return;
    // Must run while view_ is still set, since it finds the view through it. Otherwise a pooled
    // popup would go back still holding this handle's close handler.
    Unsubscribe();
    engine::SceneObject& popup = view->sceneObject();
    if (IsUsingExistingObject()) {
        if (auto* origin = originParent_.Get())
            popup.transform().SetParent(&origin->transform(), true);
        else
            engine::Destroy(&popup);
    } else if (auto* pool = objectPool_.Get(); pool && pool->IsInstanceAllocated(&popup)) {
        pool->Release(&popup);
    } else {
        engine::Destroy(&popup);
    }
    view_ = nullptr;
}

}  // namespace Zintar
