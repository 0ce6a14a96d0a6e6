// What the level controller reads, shows and wires of the level's actors.
#include "gameplay/config/LevelConfigData.h"
#include "gameplay/costumes/HeroCostumes.h"
#include "gameplay/hero/Hero.h"
#include "gameplay/level/Game.h"
#include "gameplay/patron/Patron.h"
#include "gameplay/watcher/WatcherBeam.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Debug.h"

namespace Zintar {

void Game::ShowPatronMark(const std::shared_ptr<Patron>& patron, PatronMark mark) {
    if (!patron) return;
    const auto& object = mark == PatronMark::X ? patron->xMark : patron->checkMark;
    if (object) object->SetActive(true);
}

void Game::ShowPatronLeftXMark(const std::shared_ptr<Patron>& patron) {
    if (!patronLeftXMark) return;
    // The single mark is shared by all patrons, so it is moved before it is shown. Without a
    // patron or a visual it appears where it last stood.
    if (patron && patron->visual) patronLeftXMark->transform().SetPosition(patron->visual->transform().position());
    patronLeftXMark->SetActive(true);
}

// OnFeedingEnded() multiplies the hunger refill by this; a missing patron counts as an ordinary
// one, with factor 1.
float Game::PatronMealFactor(const std::shared_ptr<Patron>& patron) const {
    return patron && patron->config.doublePoints ? 2.0f : 1.0f;
}

engine::Component* Game::BindPatron(engine::SceneObject& object, Seat& seat, PatronConfigData config,
                                    engine::SceneObject* checkMark, engine::SceneObject* xMark,
                                    engine::SceneObject* redGlowWhenLeaving) {
    return Patron::Bind(object, seat, std::move(config), checkMark, xMark, redGlowWhenLeaving);
}

engine::Component* Game::BindHero(engine::SceneObject& object, engine::SceneObject& startMarker) {
    auto* hero = Hero::Bind(object, startMarker);
    // The power-ups' costumes live beside the hero.
    if (hero && !object.GetComponent<HeroCostumes>()) object.AddComponent<HeroCostumes>();
    return hero;
}

// Null covers both a hero not bound yet and a hero without a seat, so callers cannot tell the two
// apart.
const Seat* Game::heroSeat() const {
    const auto* hero = dynamic_cast<const Hero*>(built.hero.Get());
    return hero ? hero->data.seat.Get() : nullptr;
}

// Moves the sweep descriptions into the beam component already on beamObject. Without one it logs
// the problem and returns null, and the watcher stays unbound.
engine::Component* Game::BindWatcher(engine::SceneObject& watcher, engine::SceneObject* beamObject,
                                     engine::Vector3 originalPosition, std::vector<WatcherBeamDescription> beams,
                                     std::vector<WatcherBeamDescription> alertBeams, bool principal) {
    WatcherBeam* beam = beamObject ? beamObject->GetComponent<WatcherBeam>() : nullptr;
    if (!beam) {
        engine::Debug::LogError("Game - the watcher " + watcher.name() + " has no WatcherBeam; it sweeps nothing");
        return nullptr;
    }
    beam->beams = std::move(beams);
    beam->alertBeams = std::move(alertBeams);
    beam->originalPosition = originalPosition;
    // Only a secondary watcher's beam is remembered, and a later one replaces it.
    // lastTargetedPatron() therefore reports on that beam and not on the principal one.
    if (!principal) watcherBeam_ = engine::Ref<engine::Component>(beam);
    return beam;
}

// Empty references are skipped, so an index in the result need not match the one in
// built.allSeats.
std::vector<Seat*> Game::allSeats() const {
    std::vector<Seat*> seats;
    for (const auto& seat : built.allSeats)
        if (seat) seats.push_back(seat.Get());
    return seats;
}

const Patron* Game::lastTargetedPatron() const {
    // The static cast holds because BindWatcher() stores nothing but a WatcherBeam here.
    const auto* beam = static_cast<const WatcherBeam*>(watcherBeam_.Get());
    // The beam holds the patron weakly, so one that is gone gives null. The raw pointer does not
    // keep the patron alive and should not be stored.
    return beam ? beam->lastTargetedPatron.lock().get() : nullptr;
}

void Game::ReactToBeamHit(bool isPrincipalBeam) {
    if (auto* hero = dynamic_cast<Hero*>(built.hero.Get())) hero->ReactToBeamHit(isPrincipalBeam);
}

bool Game::heroFeedingAtAngryPatron() const {
    const auto* hero = dynamic_cast<const Hero*>(built.hero.Get());
    // The order matters: the hero and its patron are each tested before they are used, so no hero
    // or no patron simply gives false.
    return hero && hero->isFeeding() && hero->data.patron && hero->data.patron->isAngry();
}

engine::Vector2 Game::patronPosition(const Patron& patron) const {
    const auto position = patron.sceneObject().transform().position();
    return {position.x, position.y};
}

// Only keeps a reference, which OnReviveFailed() later uses to destroy the object. The result is
// always null because no component is bound.
engine::Component* Game::BindDog(engine::SceneObject& dog) {
    pibbo = engine::Ref<engine::SceneObject>(&dog);
    return nullptr;
}

}  // namespace Zintar
