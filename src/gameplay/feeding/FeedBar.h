#pragma once
// The feed bar: the ring in the level's HUD that shows the progress of the
// meal over the patron's head, and the source of the patrons' mood emoticons.
// It fills with FeedingUpdate, pulses for `pulseAnimLength` (counted in fixed
// time steps) when a meal completes, and hides when a meal is broken off
// unless it is still pulsing. Showing it at a meal's start and hiding it at a
// level's end is the HUD's work.
#include <memory>

#include "contracts/gameplay/ActorSignals.h"
#include "contracts/gameplay/LevelActors.h"
#include "gameplay/patron/ActorUpdater.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Image.h"
#include "platform/engine/ParticleSystem.h"

namespace Zintar {

class FeedBar final : public engine::CopyableComponent<FeedBar, GameView>, public IFeedBarLook {
public:
    enum class Callback { EmptyUpdater, PulseUpdater };

    std::shared_ptr<PatronSwitchMood> patronSwitchMood;
    std::shared_ptr<FeedingUpdate> feedingUpdate;
    std::shared_ptr<FeedingStarted> feedingStarted;
    std::shared_ptr<FeedingEnded> feedingEnded;
    std::shared_ptr<TeleportationSucceeded> teleportationSucceeded;

    // Set in the scene.
    std::shared_ptr<engine::Sprite> emoticonGreen, emoticonOrange, emoticonRed, emoticonPink, emoticonNoFood;
    std::shared_ptr<engine::Sprite> circleGreen, circleOrange, circleRed, circlePink;
    engine::Ref<engine::Image> fillCircle;
    engine::Ref<engine::SceneObject> x2Image;
    engine::Ref<engine::SceneObject> halfScore;
    engine::Ref<engine::ParticleSystem> glowParticleSystem;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Animator> pulseAnimator;
    // The bar's own pulse clip; its length is the pulse's.
    std::shared_ptr<const engine::AnimationClip> pulseAnimation;

    bool isFeeding = false;
    // The patron whose mood changes recolour the ring; nothing in the level sets it.
    std::weak_ptr<Patron> patron;
    ActorUpdater<Callback> updater;
    float pulseAnimLength = 0;
    bool isBarPulsing = false;
    float pulseTimeCounter = 0;

    FeedBar() = default;
    FeedBar(const FeedBar& other);

    void SetColorBasedOnMood(Mood mood);
    void SetColorBasedOnMoodAndModifiers(Mood mood) override;
    std::shared_ptr<engine::Sprite> EmoticonFor(Mood mood, bool plushk) const override;

    void OnPatronSwitchMood(Mood mood, std::shared_ptr<Patron> patron);
    void OnFeedingUpdate(float progress, std::shared_ptr<Patron> patron);
    void OnFeedingStarted(std::shared_ptr<Patron> patron);
    void OnFeedingEnded(std::shared_ptr<Patron> patron, bool cycleFinished);
    void OnTeleportationSucceeded(std::shared_ptr<Patron> patron, std::shared_ptr<Seat> seat);

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void PulseUpdater();
    void MoveTo(const Patron& patron);
    void SetFill(float amount);
};

}  // namespace Zintar
