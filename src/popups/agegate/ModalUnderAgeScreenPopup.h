#pragma once
// The age gate's screen on the start screen: its OK button takes the wheel's
// age, gives the birth year to the audience service and stores, once and for
// good, "isSocialNetworkAllowed" (1 from 13 years on, else 0) and
// "isAgePromptAnswered" = 1.
//
// Rules:
// - Not an IoC view: the analytics, audience and social steps are the live
//   level loader's (LevelLoaderBase; each skipped when its service is missing).
// - An answered gate (both keys stored) hides itself when created.
// - No age on the wheel (0): OK does nothing and the gate stays.
#include "platform/engine/Component.h"
#include "platform/engine/MessageTable.h"

namespace Zintar {

class ModalUnderAgeScreenPopup final : public engine::CopyableComponent<ModalUnderAgeScreenPopup> {
public:
    static constexpr const char* AnsweredKey = "isAgePromptAnswered";
    static constexpr const char* SocialAllowedKey = "isSocialNetworkAllowed";
    static constexpr int OldestDenied = 12;

    const engine::MessageTable* Messages() const override;

    void OnClickAgeOkButton();
    // Sends the birth year (this local year minus the age) and says whether
    // the age is above 12.
    bool IsPlayerOldEnough(int numOfYears);
    // The current local calendar year.
    static int CurrentYear();

protected:
    void OnCreate() override;
};

}  // namespace Zintar
