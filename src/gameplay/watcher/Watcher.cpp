/*
 * Translates the watcher's behaviour into animator triggers and hides or shows its toy to match.
 * What the watcher is doing is not stored here but read back from the animator's layer 0 state.
 * StartWatching and StopWatching queue a gradual toy change on `updater`, which OnUpdate runs each
 * frame until the change removes itself. Distraction and reset set the toy at once, and both ways
 * share the `hidden` flag.
 */
#include "gameplay/watcher/Watcher.h"

#include "gameplay/room/ChildPath.h"
#include "gameplay/watcher/WatcherBeam.h"
#include "platform/engine/Time.h"

namespace Zintar {

namespace {

// With `keepZ` each object keeps its own depth scale; otherwise z takes the same value as x and y.
// Lost references are skipped.
void ScaleAll(const std::vector<engine::Ref<engine::SceneObject>>& objects, float xy, bool keepZ, bool active) {
    for (const auto& ref : objects) {
        auto* o = ref.Get();
        if (!o) continue;
        const float z = keepZ ? o->transform().localScale().z : xy;
        o->transform().SetLocalScale({xy, xy, z});
        o->SetActive(active);
    }
}

}  // namespace

Watcher::Watcher()
    : idleState(engine::Animator::StringToHash("Idle")),
      watchingState(engine::Animator::StringToHash("Watching")),
      idleToWatchingState(engine::Animator::StringToHash("IdleToWatching")) {
    updater.Add(Updater::Of(this, &Watcher::Empty));
}

// A copy is a new watcher: its own per-frame list, the references as set.
Watcher::Watcher(const Watcher& other)
    : CopyableComponent(other),
      watcherBeam(other.watcherBeam),
      animator(other.animator),
      elementsForHide(other.elementsForHide),
      watcherBeamPath(other.watcherBeamPath),
      elementsForHidePaths(other.elementsForHidePaths),
      idleState(other.idleState),
      watchingState(other.watchingState),
      idleToWatchingState(other.idleToWatchingState) {
    updater.Add(Updater::Of(this, &Watcher::Empty));
}

void Watcher::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(levelInitialized);
    in.Into(reviveSuccess);
}

WatcherBeam* Watcher::beam() const { return dynamic_cast<WatcherBeam*>(watcherBeam.Get()); }

// Points a clone at its own beam, animator and toy parts instead of the original's. A new
// reference field belongs here and in the copy constructor.
void Watcher::RemapReferences(const engine::CloneMap& map) {
    map.Remap(watcherBeam);
    map.Remap(animator);
    for (auto& ref : elementsForHide) map.Remap(ref);
}

void Watcher::OnCreate() {
    auto& self = sceneObject();
    if (!animator) animator = engine::Ref<engine::Animator>(self.GetComponent<engine::Animator>());
    // References that are already set win; the paths only fill in what is empty.
    if (!watcherBeam && !watcherBeamPath.empty()) {
        engine::Ref<engine::SceneObject> beamObject;
        if (ResolveChild(self, watcherBeamPath, beamObject, "Watcher"))
            watcherBeam = engine::Ref<GameView>(beamObject->GetComponent<WatcherBeam>());
    }
    if (elementsForHide.empty())
        for (const auto& path : elementsForHidePaths) {
            engine::Ref<engine::SceneObject> element;
            if (ResolveChild(self, path, element, "Watcher")) elementsForHide.push_back(element);
        }
    GameView::OnCreate();
}

void Watcher::OnDestroyed() { GameView::OnDestroyed(); }

void Watcher::OnRegister() { GameView::OnRegister(); }

void Watcher::AddListeners() {
    if (levelInitialized) levelInitialized->AddListener(this, &Watcher::OnLevelInitialized);
    if (reviveSuccess) reviveSuccess->AddListener(this, &Watcher::OnReviveSuccess);
}

void Watcher::RemoveListeners() {
    if (levelInitialized) levelInitialized->RemoveListener(this, &Watcher::OnLevelInitialized);
    if (reviveSuccess) reviveSuccess->RemoveListener(this, &Watcher::OnReviveSuccess);
}

void Watcher::OnLevelInitialized(std::shared_ptr<LevelData>) { ResetWatcher(); }

void Watcher::OnReviveSuccess(int) {}

void Watcher::OnUpdate() { updater.Invoke(); }

void Watcher::Trigger(const char* name) {
    if (auto* a = animator.Get()) a->SetTrigger(name);
}

// Gives 0 without an animator. `stateInfo_` is a shared buffer that currentStateHasTag overwrites
// too, so its content holds only until the next query.
int Watcher::currentStateHash() const {
    auto* a = animator.Get();
    if (!a) return 0;
    a->GetCurrentAnimatorStateInfo(0, stateInfo_);
    return stateInfo_.shortNameHash;
}

bool Watcher::currentStateHasTag(std::string_view tag) const {
    auto* a = animator.Get();
    if (!a) return false;
    a->GetCurrentAnimatorStateInfo(0, stateInfo_);
    return stateInfo_.IsTag(tag);
}

std::size_t Watcher::toyChanging() const {
    // The const_cast only serves to build a matching callback for the count; nothing is changed
    // through it.
    return updater.Count(Updater::Of(const_cast<Watcher*>(this), &Watcher::ToggleVisibilityElementsForHide));
}

void Watcher::StartWarning() { Trigger("warn"); }

void Watcher::EndWarning() { Trigger("watch"); }

void Watcher::StartWatching() {
    const int state = currentStateHash();
    // A repeated call must not get through, because the toggle works by direction: once the toy is
    // hidden, a second one would bring it back.
    if (state == watchingState || state == idleToWatchingState) return;
    Trigger("watch");
    ToggleVisibilityOfWatcherToy();
}

bool Watcher::isWatching() const {
    const int state = currentStateHash();
    return state == watchingState || state == idleToWatchingState;
}

void Watcher::StopWatching() {
    // There is no state check here, so the call should follow a StartWatching whose toggle hid the
    // toy.
    ToggleVisibilityOfWatcherToy();
    Trigger("stop watching");
}

void Watcher::ResetWatcher() {
    if (currentStateHash() != idleState) Trigger("reset");
    ResetVisibilityOfWatcherToy();
}

void Watcher::Distract() {
    EnableWatcherToy(false);
    Trigger("distract");
}

void Watcher::EndDistraction() {
    Trigger("end distraction");
    EnableWatcherToy(true);
}

void Watcher::StartDancing() { Trigger("dance start"); }
void Watcher::EndDancing() { Trigger("dance end"); }
void Watcher::StartWinAnimation() { Trigger("win"); }
void Watcher::StartFailAnimation() { Trigger("caught"); }

void Watcher::EnableWatcherToy(bool status) {
    hidden = !status;
    ScaleAll(elementsForHide, status ? 1.0f : 0.0f, false, status);
}

void Watcher::ToggleVisibilityOfWatcherToy() {
    if (elementsForHide.empty()) return;
    const auto step = Updater::Of(this, &Watcher::ToggleVisibilityElementsForHide);
    // Removing before adding keeps a single entry in the list; two would move the toy twice per
    // frame.
    updater.Remove(step);
    updater.Add(step);
}

void Watcher::ResetVisibilityOfWatcherToy() {
    hidden = false;
    ScaleAll(elementsForHide, 1.0f, false, true);
}

// One frame of the gradual change. `hidden` flips only at the end, so a toggle in mid-change
// carries on in the same direction. The first element decides the direction and the last one the
// end, which expects all elements to be scaled alike.
void Watcher::ToggleVisibilityElementsForHide() {
    const auto self = Updater::Of(this, &Watcher::ToggleVisibilityElementsForHide);
    auto* first = elementsForHide.empty() ? nullptr : elementsForHide.front().Get();
    auto* last = elementsForHide.empty() ? nullptr : elementsForHide.back().Get();
    if (!first || !last) {
        updater.Remove(self);
        return;
    }
    const float dt = engine::Time::deltaTime();
    if (!hidden && first->activeSelf()) {
        for (const auto& ref : elementsForHide) {
            auto* o = ref.Get();
            if (!o) continue;
            newLocalScale = o->transform().localScale();
            // The change is linear in time: at a speed of 4 and frames of 0.05 s, the scale loses
            // 0.2 per frame and is gone after about five.
            newLocalScale.x -= hideSpeed * dt;
            newLocalScale.y -= hideSpeed * dt;
            o->transform().SetLocalScale(newLocalScale);
        }
        if (last->transform().localScale().x <= 0) {
            hidden = true;
            // The last step can overshoot, say from 0.1 to -0.1, so the scale is set to exactly 0
            // before the objects are switched off.
            ScaleAll(elementsForHide, 0.0f, true, false);
            // This happens while `updater` is invoking this very step, so the list has to allow
            // removal during Invoke.
            updater.Remove(self);
        }
    } else if (hidden && first->transform().localScale().x < 1) {
        for (const auto& ref : elementsForHide) {
            auto* o = ref.Get();
            if (!o) continue;
            // Hiding ended by switching the objects off, so the first growing frame has to switch
            // them on again.
            if (!o->activeSelf()) o->SetActive(true);
            newLocalScale = o->transform().localScale();
            newLocalScale.x += showSpeed * dt;
            newLocalScale.y += showSpeed * dt;
            o->transform().SetLocalScale(newLocalScale);
        }
        if (last->transform().localScale().x >= 1) {
            hidden = false;
            ScaleAll(elementsForHide, 1.0f, true, true);
            updater.Remove(self);
        }
    } else {
        // Nothing is left to move, for example when the toy counts as hidden but already has full
        // scale, so the step leaves the list.
        updater.Remove(self);
    }
}

}  // namespace Zintar
