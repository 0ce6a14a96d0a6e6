/*
 * Builds the small world in which the popup tests run, with real objects in the engine's scene and
 * no mocks. The constructor sets up the kernel, the pool and, if asked, the canvas with its mask,
 * and then starts the popup manager, which looks for that canvas. Tests register templates by
 * path, make handles for them and pass these to the manager. The static helpers make templates and
 * handles or run a frame, and the others read back what is shown. The kernel is global state, so
 * it is reset before and after each test.
 */
#pragma once
// A kernel object with its pool, its popup canvas (with a tappable mask) and
// an initialised popup manager; templates of popups registered by path.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/scene/ObjectPool.h"
#include "kernel/application/GameApplication.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventTrigger.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiPointer.h"
#include "presentation/modality/AppModalHandle.h"
#include "presentation/modality/ModalityManager.h"
#include "presentation/modality/ModalsCanvas.h"
#include "presentation/modals/AppModalView.h"

namespace Zintar::testing {

// A popup view whose close waits until the test completes it.
class SlowCloseView : public engine::CopyableComponent<SlowCloseView, AppModalView> {
public:
    // Leaves the view in its closing state, since the completion is not raised here. FinishClose
    // has to be called to bring the popup to an end, unless the view is moved behind first.
    void OnClose() override {}
    void FinishClose() { OnCloseComplete(); }
};

struct PopupWorld : ::testing::Test {
    // Declared first so that it already records while the constructor body runs; the missing
    // canvas error is logged there.
    engine::LogCapture log;
    // The objects belong to the engine's scene and these are plain pointers to them. Without a
    // canvas, popups and mask remain null.
    engine::SceneObject* kernelObject = nullptr;
    GameApplication* kernel = nullptr;
    ObjectPool* pool = nullptr;
    engine::SceneObject* popups = nullptr;
    engine::SceneObject* mask = nullptr;
    ModalityManager* manager = nullptr;

    explicit PopupWorld(bool withCanvas = true) {
        GameApplication::ResetForTests();
        kernelObject = engine::SceneObject::Create("Kernel");
        kernel = kernelObject->AddComponent<GameApplication>();
        GameApplication::CreateOrGet();
        pool = kernelObject->AddComponent<ObjectPool>();
        if (withCanvas) {
            popups = engine::SceneObject::Create("Popups");
            popups->transform().SetParent(&kernelObject->transform(), false);
            // Kept inactive while it is put together, so that the canvas component does not come
            // to life before its mask has been assigned. It is switched on as the last step.
            popups->SetActive(false);
            popups->AddComponent<engine::Canvas>();
            mask = engine::SceneObject::Create("Mask");
            mask->transform().SetParent(&popups->transform(), false);
            mask->AddComponent<engine::EventTrigger>();
            // Starts hidden, so a mask seen later was switched on by the manager.
            mask->SetActive(false);
            popups->AddComponent<ModalsCanvas>()->mask = mask;
            popups->SetActive(true);
        }
        manager = kernelObject->AddComponent<ModalityManager>();
        // The manager's initialiser is started by hand, as the kernel's own start-up is not run
        // here. The canvas must already be in the scene at this point, or the manager logs an
        // error.
        manager->GetInitializer(kernel->ServiceResolver())->Start(0);
        Frame();
    }
    ~PopupWorld() override { GameApplication::ResetForTests(); }

    static void Frame() { engine::Engine::Instance().Tick(1.0f / 60); }

    // A template at the path with a plain view (or a slow-closing one).
    static void Popup(const std::string& path, const std::string& name, bool slowClose = false) {
        engine::Resources::AddTemplate(path, name, [slowClose](engine::SceneObject& root) {
            if (slowClose)
                root.AddComponent<SlowCloseView>();
            else
                root.AddComponent<AppModalView>();
        });
    }
    static void NoViewTemplate(const std::string& path, const std::string& name) {
        engine::Resources::AddTemplate(path, name, [](engine::SceneObject&) {});
    }

    static std::shared_ptr<AppModalHandle<>> Handle(const std::string& path,
                                                    IModalMaskType mask = IModalMaskType::Masked) {
        return std::make_shared<AppModalHandle<>>(path, mask);
    }
    // A released handle or one that is not open yet has no view and counts as not shown. The whole
    // parent chain is checked, so a popup under an inactive object is hidden too.
    static bool Shown(const std::shared_ptr<AppModalHandle<>>& h) {
        auto* v = h->View();
        return v && v->sceneObject().activeInHierarchy();
    }
    bool MaskShown() const { return mask->activeSelf(); }
    // The names keep the manager's order, from the oldest covered popup to the newest. The current
    // popup is not among them.
    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        for (const auto& h : manager->SustainedModals()) names.push_back(h->Name());
        return names;
    }
};

}  // namespace Zintar::testing
