#pragma once
// The rule that allows an interstitial between levels, and its count of
// plays: the level loader counts plays up and resets them; the count takes
// no part in the decision.
namespace Zintar {

class IInterstitialChecker {
public:
    virtual ~IInterstitialChecker() = default;
    virtual bool ShouldDisplayInterstitial() = 0;
    virtual void IncreasePlaySessionCount() = 0;
    virtual void ResetPlaySessionCount() = 0;
};

}  // namespace Zintar
