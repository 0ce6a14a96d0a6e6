#pragma once
// Signals of the settings, credits, messages, quit, rate-us, prompt, story and restore popups.

#include "platform/ioc/Signal.h"

namespace Zintar {

struct SettingsPopupModalStarted final : ioc::Signal<> {};
struct SettingsPopupAnimationInFinished final : ioc::Signal<> {};
struct SettingsPopupAnimationOutFinished final : ioc::Signal<> {};
struct ModalCreditsAnimationIN final : ioc::Signal<> {};
struct ModalCreditsAnimationOUT final : ioc::Signal<> {};
struct MessagesPopupModalStarted final : ioc::Signal<> {};
struct MessagesPopupAnimationInFinished final : ioc::Signal<> {};
struct MessagesPopupAnimationOutFinished final : ioc::Signal<> {};
struct ReadMessagePopupModalStarted final : ioc::Signal<> {};
struct ReadMessagePopupAnimationOutFinished final : ioc::Signal<> {};
// A request to open the quit popup.
struct QuitAppModalOpen final : ioc::Signal<> {};
struct QuitAppModalStarted final : ioc::Signal<> {};
struct QuitPanelAnimationInFinished final : ioc::Signal<> {};
struct QuitPanelAnimationOutFinished final : ioc::Signal<> {};
// The map's current global level index.
struct ShowRateUsPanel final : ioc::Signal<int> {};
struct RateUsModalStarted final : ioc::Signal<> {};
struct RateUsAnimationOutFinished final : ioc::Signal<> {};
// The map's current global level index.
struct ShowPromptPanel final : ioc::Signal<int> {};
// Show the social prompt; the social rewards were already received.
struct PromptModalStarted final : ioc::Signal<bool, bool> {};
struct PromptAnimationOutFinished final : ioc::Signal<> {};
struct StoryIntroModalStarted final : ioc::Signal<> {};
struct StoryIntroAnimationInFinished final : ioc::Signal<> {};
struct StoryIntroAnimationOutFinished final : ioc::Signal<> {};
struct ModalFacebookPermissionPopupStarted final : ioc::Signal<> {};
struct ModalFacebookPermissionPopupInFinished final : ioc::Signal<> {};
struct ModalFacebookPermissionPopupOutFinished final : ioc::Signal<> {};
struct RestoringPurchasesPopupModalStarted final : ioc::Signal<> {};
struct RestoringPurchasesCloseModal final : ioc::Signal<> {};

}  // namespace Zintar
