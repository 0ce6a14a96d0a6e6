/*
 * Chooses which popup signal a back press raises and keeps this view's registration with the
 * back-button service balanced.
 */
#include "levelflow/scene/LevelNativeBackHandler.h"

#include "contracts/levelflow/LevelLoader.h"

void LevelNativeBackHandler::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(backButtonService);
    in.Into(pausePanelModalOpen);
    in.Into(quitAppModalOpen);
    in.Into(mapStateModel);
}

bool LevelNativeBackHandler::HandleBackButtonPress() {
    // The level controller records the id of the level it initialised there.
    const bool firstLevelOfNewPlayer =
        Zintar::LevelLoaderBase::levelName() == "1" && mapStateModel && mapStateModel->IndexOfLastLevelFinish() <= 0;
    // An index of 0 or below counts as no finished level. Without a map state model the pause
    // popup is chosen.
    if (firstLevelOfNewPlayer)
        quitAppModalOpen->Dispatch();
    else
        pausePanelModalOpen->Dispatch();
    return true;
}

void LevelNativeBackHandler::OnStart() {
    GameView::OnStart();
    // The flag prevents a second registration and tells OnDestroyed whether there is one to
    // remove.
    if (backButtonService && !listening_) {
        backButtonService->AddListener(this);
        listening_ = true;
    }
}

void LevelNativeBackHandler::OnDestroyed() {
    if (backButtonService && listening_) backButtonService->RemoveListener(this);
    listening_ = false;
    GameView::OnDestroyed();
}
