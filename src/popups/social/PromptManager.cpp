/*
 * Turns a dispatched level index into openings of the prompt view. OnEnable loads the spawn points
 * and subscribes, OpenPromptPanel records the index and compares it with the points, and
 * ShowPrompt makes the last checks before opening. The recorded index is a file-level variable, so
 * it is shared between instances and outlives the one that set it.
 */
#include "popups/social/PromptManager.h"

#include <string>

#include "platform/engine/PlayerPrefs.h"
#include "popups/frame/PopupFrame.h"

namespace Zintar {

namespace {
int indexOfLevelFBShowed = 0;
}

int PromptManager::GetPromptLevelIndex() { return indexOfLevelFBShowed; }
void PromptManager::ResetForTests() { indexOfLevelFBShowed = 0; }

void PromptManager::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(generalParameters);
    in.Into(generalServices);
    in.Into(modalityManager);
    in.Into(showPromptPanel);
    in.Into(promptModalStarted);
}

void PromptManager::OnEnable() {
    GameView::OnEnable();
    // Keys count from 1 and the array from 0: spawnPoints[0] comes from "FBPanelSpawnPoint_1".
    for (std::size_t i = 0; i < spawnPoints.size(); ++i)
        spawnPoints[i] =
            generalParameters ? generalParameters->GetInt("FBPanelSpawnPoint_" + std::to_string(i + 1), 0) : 0;
    if (showPromptPanel && !listening_) {
        listening_ = true;
        showPromptPanel->AddListener(this, &PromptManager::OpenPromptPanel);
    }
}

void PromptManager::OnDisable() {
    if (listening_) showPromptPanel->RemoveListener(this, &PromptManager::OpenPromptPanel);
    listening_ = false;
    GameView::OnDisable();
}

bool PromptManager::LoggedInAndVerified() const {
    return generalServices && generalServices->FacebookIsLoggedInAndVerified();
}

void PromptManager::OpenPromptPanel(int levelIndex) {
    indexOfLevelFBShowed = 0;
    if (LoggedInAndVerified()) return;
    indexOfLevelFBShowed = levelIndex;
    for (int point : spawnPoints)
        if (point == levelIndex) ShowPrompt();
}

void PromptManager::ShowPrompt() {
    // Checked only after the index was recorded, so a prompt refused by the age gate still leaves
    // its index readable through GetPromptLevelIndex.
    if (engine::PlayerPrefs::GetInt(SocialAllowedKey, 0) != 1 || LoggedInAndVerified()) return;
    PopupFrame::Open(modalityManager.get(), PopupPaths::Prompt, IModalMaskType::NonMasked, true, false,
                     promptModalStarted, true, false);
}

}  // namespace Zintar
