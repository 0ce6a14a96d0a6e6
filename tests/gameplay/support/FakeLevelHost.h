#pragma once
// A level controller as the actors see it, with every answer a test sets, and
// a path agent that walks straight to its goal on scaled time.
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "contracts/gameplay/LevelActors.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace Zintar::testing {

class FakeLevelHost final : public LevelActorHost {
public:
    FakeLevelHost() { SetCurrent(this); }
    ~FakeLevelHost() override { ClearCurrent(this); }

    bool skip = false;
    int sharedRandom = 1;
    std::vector<int> randomAsked;
    std::vector<AnimationGroupOptimizer*> optimizers;
    bool endAnimations = false;
    Mode mode = Mode::BASIC;
    IFeedingHero* heroSet = nullptr;
    IFeedBarLook* bar = nullptr;
    engine::SceneObject* nav = nullptr;
    CaughtBy caughtBy = CaughtBy::NONE;
    int boxes = 0;
    int premiumBoxes = 0;
    int hardCurrency = 0;
    int powerType = 0;
    std::function<std::shared_ptr<Powerup>(const Seat*)> powerOnSeat;
    const Patron* targeted = nullptr;
    float leaveStart = 0;
    bool gateOpen = false;
    int blinkingAllowed = 1000;
    int blinking = 0;
    int decreased = 0;

    bool shouldSkipUpdater() const override { return skip; }
    int randomForThisFrame(int n) override {
        randomAsked.push_back(n);
        return sharedRandom;
    }
    void AddAnimationGroupOptimizer(AnimationGroupOptimizer* o) override { optimizers.push_back(o); }
    bool playingEndAnimations() const override { return endAnimations; }
    Mode gameMode() const override { return mode; }
    void SetHero(IFeedingHero* h) override { heroSet = h; }
    IFeedingHero* hero() const override { return heroSet; }
    IFeedBarLook* feedBar() const override { return bar; }
    engine::SceneObject* polyNav() const override { return nav; }
    void SetCoughtBy(CaughtBy by) override { caughtBy = by; }
    void AddCollectedMysteryBox(bool premium) override { ++(premium ? premiumBoxes : boxes); }
    void AddCollectedHardCurrency() override { ++hardCurrency; }
    int activePowerType() const override { return powerType; }
    std::shared_ptr<Powerup> powerupOnSeat(const Seat* seat) const override {
        return powerOnSeat ? powerOnSeat(seat) : nullptr;
    }
    const Patron* lastTargetedPatron() const override { return targeted; }
    float patronDissapearancesStartTime() const override { return leaveStart; }
    bool canNextPatronStartBlinking() override { return gateOpen && blinking < blinkingAllowed; }
    void decreaseBlinkingPatrons() override {
        ++decreased;
        --blinking;
    }
};

// Walks its object straight to the goal at `speed` units per game second.
class StraightAgent final : public engine::CopyableComponent<StraightAgent>, public IPathAgent {
public:
    float speed = 6;
    float stopping = 0.1f;
    bool refuse = false;       // SetDestination answers false
    bool unreachable = false;  // the walk reports false at once
    int stops = 0;
    std::vector<engine::Vector2> goals;
    engine::Vector2 direction{0, 0};

    engine::Vector2 agentPosition() const override { return engine::Vector2(transform().position()); }
    engine::Vector2 movingDirection() const override { return moving_ ? direction : engine::Vector2{0, 0}; }
    float stoppingDistance() const override { return stopping; }
    void Stop() override {
        ++stops;
        moving_ = false;
        arrived_ = nullptr;
    }
    bool SetDestination(engine::Vector2 goal, std::function<void(bool)> arrived) override {
        if (refuse) return false;
        goals.push_back(goal);
        goal_ = goal;
        if (unreachable) {
            arrived(false);
            return true;
        }
        if (Distance() <= stopping) {
            moving_ = false;
            arrived(true);
            return true;
        }
        arrived_ = std::move(arrived);
        moving_ = true;
        const engine::Vector2 p = agentPosition();
        const float d = Distance();
        direction = {(goal_.x - p.x) / d, (goal_.y - p.y) / d};
        return true;
    }
    bool moving() const { return moving_; }

protected:
    void OnUpdate() override {
        if (!moving_) return;
        const float step = speed * engine::Time::deltaTime();
        const engine::Vector2 p = agentPosition();
        const float d = Distance();
        auto position = transform().position();
        if (d - step <= stopping) {
            position.x = goal_.x;
            position.y = goal_.y;
            transform().SetPosition(position);
            moving_ = false;
            auto done = std::move(arrived_);
            arrived_ = nullptr;
            if (done) done(true);
            return;
        }
        position.x = p.x + direction.x * step;
        position.y = p.y + direction.y * step;
        transform().SetPosition(position);
    }

private:
    float Distance() const {
        const engine::Vector2 p = agentPosition();
        return std::hypot(goal_.x - p.x, goal_.y - p.y);
    }
    engine::Vector2 goal_{0, 0};
    bool moving_ = false;
    std::function<void(bool)> arrived_;
};

}  // namespace Zintar::testing
