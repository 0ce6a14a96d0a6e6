#include "map/board/MapNativeBackHandler.h"

#include "contracts/levelflow/LevelLoader.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"

namespace Zintar {

void MapNativeBackHandler::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(backButtonService);
    in.Into(quitAppModalOpen);
    in.Into(quitAppModalStarted);
    in.Into(modalityManager);
}

void MapNativeBackHandler::GoBack() {
    if (engine::SceneManager::GetActiveScene().name() == "Map")
        LevelLoaderBase::LoadCorridor();
    else
        quitAppModalOpen->Dispatch();
}

bool MapNativeBackHandler::HandleBackButtonPress() {
    if (modalityManager->IsModalPresent()) return false;
    GoBack();
    return true;
}

void MapNativeBackHandler::OnStart() {
    GameView::OnStart();
    if (backButtonService && !listening_) {
        backButtonService->AddListener(this);
        listening_ = true;
    }
}

void MapNativeBackHandler::OnUpdate() {
    GameView::OnUpdate();
    // The service turns the key into a press already (HandleBackButtonPress): reading it here
    // as well would act twice, leaving the map with the press that closed its popup.
    if (listening_) return;
    // The key's press stands for its release: our input reports presses only.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && modalityManager && !modalityManager->IsModalPresent())
        GoBack();
}

void MapNativeBackHandler::OnDestroyed() {
    if (backButtonService && listening_) backButtonService->RemoveListener(this);
    listening_ = false;
    GameView::OnDestroyed();
}

}  // namespace Zintar
