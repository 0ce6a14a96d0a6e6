#pragma once
// A scripted player of a level: each frame it looks at what the screen shows
// (the watchers' warning and cones, the patrons' faces, blocking hands and
// blinking, the hero) and holds a finger on one patron's seat or lifts it,
// through the engine's touch input, as the hero reads it.
//
// How it plays:
// - It feeds while no beam threatens the patron's seat or the way there, and
//   lifts its finger (the hero walks back to its safe seat) as soon as one
//   does. A warning, or a cone about to open, threatens the whole room; an
//   open cone threatens the angles it still sweeps on its way, widened by the
//   hero's size and a margin.
// - It feeds the patron it is at for as long as it may, then the nearest one
//   it may feed: not blocking, and by the level's mode: in anger management
//   only a calm one (an annoyed face means one more meal angers it), in a
//   riot the ones not yet angered first; a patron that blinks to leave comes
//   first when its leaving would fail the level, and a baby about to cry
//   before any other.
// It only reads the level; it never changes it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "contracts/gameplay/GameDefinitions.h"
#include "gameplay/hero/Hero.h"
#include "gameplay/level/Game.h"
#include "gameplay/patron/Patron.h"
#include "gameplay/room/Seat.h"
#include "gameplay/variants/PatronVariants.h"
#include "gameplay/watcher/WatcherBeam.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"

namespace Zintar::testing {

class ScriptedPlayer {
public:
    explicit ScriptedPlayer(Game& game) : game_(game) {
        hero_ = dynamic_cast<Hero*>(game.built.hero.Get());
        for (WatcherBeam* beam : engine::FindObjectsOfType<WatcherBeam>()) beams_.push_back(beam);
    }

    Hero* hero() const { return hero_; }

    // A finger held still on the screen over a world point, through the main camera.
    static void HoldAt(engine::Vector2 at) {
        engine::Camera* camera = engine::Camera::main();
        if (!camera) return;
        const float halfHeight = camera->orthographicSize, halfWidth = halfHeight * camera->aspect();
        const engine::Vector3 c = camera->transform().position();
        engine::Touch touch;
        touch.position = {(at.x - c.x + halfWidth) / (2 * halfWidth) * camera->pixelWidth(),
                          (at.y - c.y + halfHeight) / (2 * halfHeight) * camera->pixelHeight()};
        touch.phase = engine::TouchPhase::Stationary;
        engine::Input::SetTouches({touch});
    }

    // One frame's decision, before the frame is stepped: the patron whose seat
    // the finger should hold now, or none (the finger lifted).
    const Patron* Decide() {
        target_ = hero_ ? Choose() : nullptr;
        return target_;
    }
    // The decision carried out through the engine's touch input.
    void Play() {
        if (!hero_) return;
        if (const Patron* next = Decide())
            Hold(*next);
        else
            engine::Input::SetTouches({});
    }
    // Where a patron's seat is in the world.
    static engine::Vector3 SeatOf(const Patron& patron) { return patron.seat.Get()->transform().position(); }

    // Degrees a cone's edge may come nearer than the hero's own size before the player leaves.
    float margin = 6.0f;

private:
    using Mode = GameDefinitions::GameModes;
    using S = WatcherBeam::State;

    static engine::Vector2 At(const engine::Transform& t) {
        const engine::Vector3 p = t.position();
        return {p.x, p.y};
    }

    // The hot spot the hero walks to at a patron's seat: the nearest one to it.
    engine::Vector2 SpotOf(const Patron& patron) const {
        const Seat* seat = patron.seat.Get();
        const engine::Vector2 from = At(hero_->transform());
        engine::Vector2 best = At(seat->transform());
        float nearest = 1e13f;
        for (const auto& spot : seat->hotSpots)
            if (const auto* s = spot.Get()) {
                const engine::Vector2 p = At(s->transform());
                const float d = (p - from).magnitude();
                if (d < nearest) nearest = d, best = p;
            }
        return best;
    }

    // The cone's shape in its own space: half-width over length of its outline, and its length.
    static void ConeShape(const WatcherBeam& beam, float& slope, float& reach) {
        slope = 0.5f, reach = 20.0f;
        const auto* pair = beam.currentBeam.Get();
        const auto* cone = pair ? pair->cone.Get() : nullptr;
        const auto* polygon = cone ? cone->sceneObject().GetComponent<engine::PolygonCollider2D>() : nullptr;
        if (!polygon) return;
        float x = 0, y = 0;
        for (const auto& p : polygon->points())
            x = std::max(x, std::fabs(p.x)), y = std::max(y, std::fabs(p.y));
        if (y <= 0) return;
        slope = x / y, reach = y;
    }

    // Whether the beam, as it shows now, may still reach the point before it closes.
    bool Threatens(const WatcherBeam& beam, engine::Vector2 point) const {
        float slope = 0, reach = 0;
        ConeShape(beam, slope, reach);
        const float length = std::max(beam.targetLength, beam.currentLength);
        const engine::Vector3 o3 = beam.transform().position();
        const engine::Vector2 o{o3.x, o3.y};
        const float distance = (point - o).magnitude();
        if (distance > reach * length + 1.5f) return false;
        const float width = std::max(beam.config.widthParam, beam.currentWidth);
        const float half = std::atan2(slope * width, std::max(length, 1e-3f)) * 57.29578f +
                           std::atan2(1.0f, std::max(distance, 1.0f)) * 57.29578f + margin;
        const float angle = beam.AngleTo(point);
        auto within = [&](float from, float to) {
            return angle >= std::min(from, to) - half && angle <= std::max(from, to) + half;
        };
        const float edge = beam.maxSwingHalfAngle;
        const bool alert = beam.currentBeam.Get() && beam.currentBeam.Get() == beam.alertBeam.Get();
        const int sweeps = alert ? 1 : beam.config.numberOfSweeps;
        switch (beam.state) {
            case S::IDLE:
            case S::WAITING_TURN_TO_IDLE:
            case S::DISTRACTED:
            case S::DANCING:
            case S::WAITING_PRINCIPAL_HIDE:
            case S::PRINCIPAL_LEFT_FOREVER:
                return false;
            case S::SPREADING:
            case S::SPREAD_TO_SWEEP_DELAY:
            case S::SWEEPING:
            case S::DELAY_BETWEEN_SWEEPS: {
                const int left = sweeps - beam.sweepCount;
                if (left <= 0) return within(beam.currentAngle, beam.currentAngle);
                if (left >= 2) return within(-edge, edge);
                return within(beam.currentAngle, edge * beam.direction);
            }
            case S::DELAY_BEFORE_CLOSE:
            case S::CLOSING:
                return within(beam.currentAngle, beam.currentAngle);
            default:
                return true;  // a warning, or a cone about to open: anywhere
        }
    }

    bool Threatened(engine::Vector2 point) const {
        for (const WatcherBeam* beam : beams_)
            if (beam && beam->IsAlive() && Threatens(*beam, point)) return true;
        return false;
    }

    // The patron's spot and the way there from the hero.
    bool Clear(const Patron& patron) const {
        const engine::Vector2 from = At(hero_->transform()), to = SpotOf(patron);
        for (int i = 0; i <= 8; ++i)
            if (Threatened(from + (to - from) * (static_cast<float>(i) / 8))) return false;
        return true;
    }

    Mode mode() const { return game_.level ? game_.level->gameMode : Mode::BASIC; }

    bool MayFeed(const Patron& patron) const {
        if (!patron.seat.Get() || !patron.sceneObject().activeInHierarchy()) return false;
        if (patron.isBlocking()) return false;
        if (mode() == Mode::ANGER_MANAGEMENT && patron.data.mood != Mood::CALM) return false;
        return true;
    }

    // Lower is better.
    float Rank(const Patron& patron) const {
        float rank = (SpotOf(patron) - At(hero_->transform())).magnitude();
        if (&patron == target_) rank -= 100;
        if (patron.isLeaving() && mode() == Mode::FIRST_TO_FINISH) rank -= 1000;
        if (mode() == Mode::RIOT && game_.angeredPatrons.count(&patron) == 0) rank -= 500;
        // A baby about to cry calls the watcher unless the hero gets there first.
        if (const auto* baby = dynamic_cast<const PatronSpecificBaby*>(patron.specific.get());
            baby && baby->babyState == PatronSpecificBaby::BabyState::ANNOUNCING)
            rank -= 800;
        return rank;
    }

    Patron* Choose() const {
        Patron* best = nullptr;
        float rank = 0;
        for (Patron* patron : game_.allPatrons) {
            if (!patron || !MayFeed(*patron) || !Clear(*patron)) continue;
            const float r = Rank(*patron);
            if (!best || r < rank) best = patron, rank = r;
        }
        return best;
    }

    static void Hold(const Patron& patron) { HoldAt(At(patron.seat.Get()->transform())); }

    Game& game_;
    Hero* hero_ = nullptr;
    std::vector<WatcherBeam*> beams_;
    const Patron* target_ = nullptr;
};

}  // namespace Zintar::testing
