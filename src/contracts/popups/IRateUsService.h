#pragma once
// The game's rate-us service: decides when the rate-us prompt is offered
// (satisfaction points and the SDK's rules) and takes the player's answer.
// The game's flows call only DialogResultEvent.
namespace Zintar {

enum class RateUsDialogResult { Rate = 0, Later = 1, Close = 2 };

class IRateUsService {
public:
    virtual ~IRateUsService() = default;
    virtual bool SmallSatisfactionPointReached() = 0;
    virtual bool LargeSatisfactionPointReached() = 0;
    virtual bool ShouldShowRateUs() = 0;
    virtual void Show() = 0;
    // Rate opens the store page; a set never-show flag stops every later offer.
    virtual void DialogResultEvent(RateUsDialogResult result, bool neverShow) = 0;
    virtual void SetActive(bool active) = 0;
};

}  // namespace Zintar
