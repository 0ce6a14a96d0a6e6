#pragma once
// A patron's variant behaviour (alien, baby, wizard, sleeper): the hooks the
// patron and the hero call. A NORMAL patron has none.
namespace Zintar {

class IPatronSpecific {
public:
    virtual ~IPatronSpecific() = default;
    virtual bool CanFeed() { return true; }
    virtual bool allowedChangingFullPoints() { return true; }
    // True: the variant takes over the hero's arrival at the seat.
    virtual bool OverrideArrival() { return false; }
    virtual void FeedingUpdate() {}
    virtual void EndFeeding(bool cycleFinished) { (void)cycleFinished; }
    virtual void Update() {}
    virtual void OnGameplayStarted() {}
    virtual void OnLevelEnded() {}
    virtual void OnReviveSuccess() {}
};

}  // namespace Zintar
