/*
 * Spawns mystery boxes on free seats and takes them away again. The manager's countdown leads to a
 * chance draw, then to a random seat and an inactive copy from the matching pool. Activating the
 * copy starts its stay, and its Destroy unlinks the seat and deactivates the object, which is all
 * it takes for the pool to hand it out again. Seat and box point at each other while the box lies
 * there, so both links are set and cleared together.
 */
#include "gameplay/pickups/PickupManager.h"

#include "data/models/GeneralParameterConfigModel.h"
#include "gameplay/room/Seat.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace Zintar {

namespace {
PickupHost*& Current() {
    static PickupHost* host = nullptr;
    return host;
}
}  // namespace

PickupHost* PickupHost::current() { return Current(); }
void PickupHost::SetCurrent(PickupHost* host) { Current() = host; }
void PickupHost::ClearCurrent(PickupHost* host) {
    if (Current() == host) Current() = nullptr;
}

// --- the pooled box ----------------------------------------------------------------

const engine::MessageTable* PickupPoolObject::Messages() const {
    // The table is built once, from the base's entries plus Destroy, the name that Invoke and
    // CancelInvoke use below.
    static const engine::MessageTable table =
        engine::MessageTable(Pickup::Messages()).Add("Destroy", &PickupPoolObject::Destroy);
    return &table;
}

void PickupPoolObject::OnEnable() {
    Pickup::OnEnable();
    // The stay is read at activation, so a changed stayDuration counts from the next activation
    // on.
    Invoke("Destroy", stayDuration);
}

void PickupPoolObject::OnDisable() {
    Pickup::OnDisable();
    CancelInvoke("Destroy");
}

void PickupPoolObject::Kill() {
    CancelInvoke("Destroy");
    Destroy();
}

void PickupPoolObject::Destroy() {
    // A box without a seat is still deactivated, so it returns to its pool either way.
    if (Seat* s = seat.Get()) {
        s->hasPickup = false;
        s->pickup = {};
    }
    seat = {};
    sceneObject().SetActive(false);
}

// --- the pool -----------------------------------------------------------------------

ObjectPooler* ObjectPooler::current = nullptr;

void ObjectPooler::OnCreate() { current = this; }

void ObjectPooler::OnDestroyed() {
    if (current == this) current = nullptr;
}

// The copy is made inactive at once, because GetPooledObject takes inactive copies as free.
engine::SceneObject* ObjectPooler::MakeCopy() {
    auto* copy = engine::Instantiate(*pooledObject);
    copy->SetActive(false);
    pooledObjects.emplace_back(copy);
    return copy;
}

void ObjectPooler::OnStart() {
    if (!pooledObject) return;
    for (int i = 0; i < pooledAmount; ++i) MakeCopy();
}

// The copy is returned still inactive and is not reserved: until the caller activates it, another
// call can return the same one.
engine::SceneObject* ObjectPooler::GetPooledObject() {
    for (auto& object : pooledObjects)
        if (object && !object->activeInHierarchy()) return object.Get();
    if (willGrow && pooledObject) return MakeCopy();
    return nullptr;
}

// --- the spawner ----------------------------------------------------------------------

void PickupManager::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(generalParameters);
    in.Into(levelInitialized);
    in.Into(levelWon);
    in.Into(levelFailed);
    in.Into(reviveStart);
    in.Into(reviveSuccess);
    in.Into(showEndScreen);
}

void PickupManager::AddListeners() {
    if (levelInitialized) levelInitialized->AddListener(this, &PickupManager::OnLevelInitialized);
    if (levelWon) levelWon->AddListener(this, &PickupManager::OnLevelWon);
    if (levelFailed) levelFailed->AddListener(this, &PickupManager::OnLevelFailed);
    if (reviveStart) reviveStart->AddListener(this, &PickupManager::OnReviveStart);
    if (reviveSuccess) reviveSuccess->AddListener(this, &PickupManager::OnReviveSuccess);
    if (showEndScreen) showEndScreen->AddListener(this, &PickupManager::OnShowEndScreen);
}

// Mirrors AddListeners; a signal added there needs its removal here too.
void PickupManager::RemoveListeners() {
    if (levelInitialized) levelInitialized->RemoveListener(this, &PickupManager::OnLevelInitialized);
    if (levelWon) levelWon->RemoveListener(this, &PickupManager::OnLevelWon);
    if (levelFailed) levelFailed->RemoveListener(this, &PickupManager::OnLevelFailed);
    if (reviveStart) reviveStart->RemoveListener(this, &PickupManager::OnReviveStart);
    if (reviveSuccess) reviveSuccess->RemoveListener(this, &PickupManager::OnReviveSuccess);
    if (showEndScreen) showEndScreen->RemoveListener(this, &PickupManager::OnShowEndScreen);
}

void PickupManager::OnStart() {
    GameView::OnStart();
    mistBoxSponInterval = generalParameters ? generalParameters->GetFloat("mysteryBoxSponInterval", 0) : 0;
    // The pools are told apart by poolType among the components of this object. If two share a
    // type, the later one wins.
    for (auto* pool : GetComponents<ObjectPooler>()) {
        if (pool->poolType == "mystery") mysteryBoxPool = engine::Ref<ObjectPooler>(pool);
        if (pool->poolType == "mysteryPremium") mysteryBoxPremiumPool = engine::Ref<ObjectPooler>(pool);
        if (pool->poolType == "currency") currencyPool = engine::Ref<ObjectPooler>(pool);
    }
    mistBoxSponCounter = mistBoxSponInterval;
}

void PickupManager::OnLevelInitialized(std::shared_ptr<LevelData>) {
    pausedForScreen = false;
    mistBoxSponCounter = mistBoxSponInterval;
}

// Without the parameter model each chance is 0, so no draw can pass.
int PickupManager::Parameter(const char* id) const { return generalParameters ? generalParameters->GetInt(id, 0) : 0; }

void PickupManager::OnUpdate() {
    if (pausedForScreen) return;
    mistBoxSponCounter -= engine::Time::deltaTime();
    if (mistBoxSponCounter >= 0) return;
    // The counter restarts from the full interval and drops the overshoot: with an interval of 10,
    // a counter of -0.02 becomes 10, not 9.98.
    mistBoxSponCounter = mistBoxSponInterval;
    // A draw passes when it is below the chance: with 30, the draws 0 to 29 drop a box. The second
    // draw, made only after a drop, picks the premium kind.
    if (engine::Random::Range(0, 100) < Parameter("mysteryBoxDropChance"))
        SponMysteryBox(engine::Random::Range(0, 100) < Parameter("mysteryBoxPremiumWeight"));
}

void PickupManager::SponMysteryBox(bool isPremium) {
    auto* host = PickupHost::current();
    if (!host) return;
    const Seat* heroSeat = host->heroSeat();
    // The list is rebuilt on each attempt, so its raw seat pointers are not relied on between
    // calls.
    freeSeats.clear();
    for (Seat* seat : host->allSeats())
        if (seat && !seat->pickup && seat != heroSeat) freeSeats.push_back(seat);
    if (freeSeats.empty()) return;
    Seat* seat = freeSeats[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(freeSeats.size())))];
    ObjectPooler* pool = isPremium ? mysteryBoxPremiumPool.Get() : mysteryBoxPool.Get();
    engine::SceneObject* object = pool ? pool->GetPooledObject() : nullptr;
    if (!object) return;
    const auto p = seat->transform().position();
    // Depth grows with height by 5 per unit: a seat at y = 2 and z = 1 puts the box at z = 1 + 10
    // - 2 = 9.
    object->transform().SetPositionAndRotation({p.x, p.y, p.z + 5 * p.y - 2}, transform().rotation());
    auto* box = object->GetComponent<PickupPoolObject>();
    if (box) {
        box->pickupType = isPremium ? "mysteryPremium" : "mystery";
        seat->pickup = engine::Ref<engine::Component>(box);
        box->seat = engine::Ref<Seat>(seat);
    }
    // Activation comes last, since it starts the stay timer, and the Destroy that follows needs
    // the seat link to free the seat.
    object->SetActive(true);
}

}  // namespace Zintar
