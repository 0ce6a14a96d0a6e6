/*
 * Runs the age question from creation to answer. A gate not yet answered reports its start to the
 * level loader; the OK click then turns the wheel's number into a birth year, two stored
 * preferences and a completion report, and hides the screen.
 */
#include "popups/agegate/ModalUnderAgeScreenPopup.h"

#include <ctime>

#include "contracts/levelflow/LevelLoader.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneObject.h"
#include "popups/agegate/ModalUnderAgeScrollControl.h"

namespace Zintar {

const engine::MessageTable* ModalUnderAgeScreenPopup::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable().Add("OnClickAgeOkButton", &ModalUnderAgeScreenPopup::OnClickAgeOkButton);
    return &table;
}

int ModalUnderAgeScreenPopup::CurrentYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

void ModalUnderAgeScreenPopup::OnCreate() {
    // One key alone does not count as an answer, so the question is then asked again.
    if (engine::PlayerPrefs::HasKey(AnsweredKey) && engine::PlayerPrefs::HasKey(SocialAllowedKey)) {
        sceneObject().SetActive(false);
        return;
    }
    if (auto* loader = LevelLoaderBase::Loader()) loader->ParentalGateStarted();
}

bool ModalUnderAgeScreenPopup::IsPlayerOldEnough(int numOfYears) {
    // The birth year goes out for denied ages too: 12 returns false, 13 returns true.
    if (auto* loader = LevelLoaderBase::Loader()) loader->SetBirthYear(CurrentYear() - numOfYears);
    return numOfYears > OldestDenied;
}

void ModalUnderAgeScreenPopup::OnClickAgeOkButton() {
    auto* wheel = ModalUnderAgeScrollControl::Control();
    const int age = wheel ? wheel->SelectedYear() : 0;
    // A missing wheel also gives 0, so nothing is stored or reported.
    if (age == 0) return;
    auto* loader = LevelLoaderBase::Loader();
    if (IsPlayerOldEnough(age)) {
        engine::PlayerPrefs::SetInt(SocialAllowedKey, 1);
        if (loader) loader->RunSocialService();
    } else {
        engine::PlayerPrefs::SetInt(SocialAllowedKey, 0);
    }
    engine::PlayerPrefs::SetInt(AnsweredKey, 1);
    if (loader) loader->ParentalGateCompleted(age);
    sceneObject().SetActive(false);
}

}  // namespace Zintar
