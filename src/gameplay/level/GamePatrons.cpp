// What the level controller reads, shows and wires of the level's actors.
#include "gameplay/config/LevelConfigData.h"
#include "gameplay/hero/Hero.h"
#include "gameplay/level/Game.h"
#include "gameplay/patron/Patron.h"
#include "gameplay/watcher/WatcherBeam.h"
#include "gameplay/watcher/WatcherBeamCone.h"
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
    if (patron && patron->visual) patronLeftXMark->transform().SetPosition(patron->visual->transform().position());
    patronLeftXMark->SetActive(true);
}

float Game::PatronMealFactor(const std::shared_ptr<Patron>& patron) const {
    return patron && patron->config.doublePoints ? 2.0f : 1.0f;
}

engine::Component* Game::BindPatron(engine::SceneObject& object, Seat& seat, PatronConfigData config,
                                    engine::SceneObject* checkMark, engine::SceneObject* xMark,
                                    engine::SceneObject* redGlowWhenLeaving) {
    auto* patron = object.GetComponent<Patron>();
    if (!patron) {
        engine::Debug::LogError("Game - the patron template " + object.name() + " has no Patron");
        return nullptr;
    }
    // References a template left unset are found by their child names.
    if (!patron->visual)
        if (auto* visual = object.transform().Find("visual")) patron->visual = engine::Ref<engine::SceneObject>(&visual->sceneObject());
    patron->config = std::move(config);
    patron->seat = engine::Ref<Seat>(&seat);
    patron->checkMark = engine::Ref<engine::SceneObject>(checkMark);
    patron->xMark = engine::Ref<engine::SceneObject>(xMark);
    patron->redGlowWhenLeaving = engine::Ref<engine::SceneObject>(redGlowWhenLeaving);
    return patron;
}

engine::Component* Game::BindHero(engine::SceneObject& object, engine::SceneObject& startMarker) {
    auto* hero = object.GetComponent<Hero>();
    if (!hero) {
        engine::Debug::LogError("Game - the hero template " + object.name() + " has no Hero");
        return nullptr;
    }
    hero->startMarker = engine::Ref<engine::SceneObject>(&startMarker);
    // References a template left unset are found by their child names.
    if (!hero->visual)
        if (auto* visual = object.transform().Find("visual")) hero->visual = engine::Ref<engine::SceneObject>(&visual->sceneObject());
    if (!hero->defaultHero)
        if (auto* own = object.transform().Find("visual/defaultHero")) hero->defaultHero = engine::Ref<engine::SceneObject>(&own->sceneObject());
    if (!hero->heroAnimator && hero->defaultHero)
        hero->heroAnimator = engine::Ref<engine::Animator>(hero->defaultHero->GetComponent<engine::Animator>());
    return hero;
}

engine::Component* Game::BindWatcher(engine::SceneObject& watcher, engine::SceneObject* beamObject,
                                     engine::Vector3 originalPosition, std::vector<WatcherBeamDescription> beams,
                                     std::vector<WatcherBeamDescription> alertBeams, bool) {
    WatcherBeam* beam = beamObject ? beamObject->GetComponent<WatcherBeam>() : nullptr;
    if (!beam) {
        engine::Debug::LogError("Game - the watcher " + watcher.name() + " has no WatcherBeam; it sweeps nothing");
        return nullptr;
    }
    // A template may keep the cones' objects inactive; their parts are found when an object
    // is first active, and the beam opens the normal cone by its width alone (a zero-width
    // cone touches nothing), so each is made ready once and the normal one left on.
    for (const auto& part : beamObject->GetComponentsInChildren<WatcherBeamConeAndSpotlight>(true)) {
        engine::SceneObject& object = part->sceneObject();
        if (object.activeSelf()) continue;
        object.SetActive(true);
        if (part != beam->normalBeam.Get()) object.SetActive(false);
    }
    beam->beams = std::move(beams);
    beam->alertBeams = std::move(alertBeams);
    beam->originalPosition = originalPosition;
    return beam;
}

std::vector<Seat*> Game::allSeats() const {
    std::vector<Seat*> seats;
    for (const auto& seat : built.allSeats)
        if (seat) seats.push_back(seat.Get());
    return seats;
}

void Game::ReactToBeamHit(bool isPrincipalBeam) {
    if (auto* hero = dynamic_cast<Hero*>(built.hero.Get())) hero->ReactToBeamHit(isPrincipalBeam);
}

bool Game::heroFeedingAtAngryPatron() const {
    const auto* hero = dynamic_cast<const Hero*>(built.hero.Get());
    return hero && hero->isFeeding() && hero->data.patron && hero->data.patron->isAngry();
}

engine::Vector2 Game::patronPosition(const Patron& patron) const {
    const auto position = patron.sceneObject().transform().position();
    return {position.x, position.y};
}

engine::Component* Game::BindDog(engine::SceneObject& dog) {
    pibbo = engine::Ref<engine::SceneObject>(&dog);
    return nullptr;
}

}  // namespace Zintar
