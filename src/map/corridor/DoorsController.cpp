/*
 * Builds the row of corridor doors from the item configs, slides along it by one door per swipe or
 * arrow click, and turns a tap on a door into entering it or opening the unlock popup. OnStart
 * lists the open doors, creates the door objects and works out the right limit that later moves
 * are checked against. A slide runs from Move through a tween to OnComplete, which frees the input
 * again. The map state decides whether a door can be entered; the list of open doors kept here
 * also holds doors that could be unlocked now.
 */
#include "map/corridor/DoorsController.h"
#include "map/corridor/TiledWall.h"

#include <algorithm>
#include <cmath>

#include "contracts/popups/ShopFlags.h"
#include "levelflow/loader/LevelLoader.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Random.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/Tween.h"
#include "popups/frame/PopupFrame.h"

namespace Zintar {

namespace {

// Inventory item that is reduced together with the HARD currency when a door is paid for with
// caps.
constexpr const char* GraduationCap = "GraduationCap";
// Owning this inventory item makes OnStart count the next-door tutorial as already shown.
constexpr const char* AllClassesUnlockCost = "AllClassesUnlockCost";

// The value of the last HARD currency cost entry; 0 without one.
int HardCost(const ItemConfigData* door) {
    int amount = 0;
    if (!door) return amount;
    for (const auto& cost : door->costs)
        if (cost && cost->type == GameElementType::Currency && cost->key == "HARD") amount = cost->value;
    return amount;
}

}  // namespace

// Copies the settings and scene references only. Services, door lists and the subscription flags
// start fresh, so a clone is injected and subscribes for itself instead of believing that it
// already listens.
DoorsController::DoorsController(const DoorsController& other)
    : CopyableComponent(other),
      DoorsOffset(other.DoorsOffset),
      Speed(other.Speed),
      MaxSpeed(other.MaxSpeed),
      WidthScaleFactorPerDoor(other.WidthScaleFactorPerDoor),
      WatcherPosition(other.WatcherPosition),
      WatcherScale(other.WatcherScale),
      DoorsParent(other.DoorsParent),
      Background(other.Background),
      doorsParentName(other.doorsParentName),
      backgroundName(other.backgroundName) {}

// The signals have to be bound along with mapStateModel: OnStart and Subscribe test only the model
// to learn whether injection has taken place, then use the signals.
void DoorsController::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(itemServices);
    in.Into(generalServices);
    in.Into(mapStateModel);
    in.Into(inventoryStateModel);
    in.Into(currencyStateModel);
    in.Into(modalityManager);
    in.Into(soundManager);
    in.Into(classEvents);
    in.Into(billingService);
    in.Into(matchStateModel);
    in.Into(shopOpenedSignal);
    in.Into(shopClosedSignal);
    in.Into(characterSelectionOpenedSignal);
    in.Into(characterSelectionClosedSignal);
    in.Into(unlockDoorModalPopupStarted);
    in.Into(unlockDoorModalPopupAnimOutFinished);
    in.Into(leftCorridorArrowButtonClick);
    in.Into(rightCorridorArrowButtonClick);
    in.Into(leftCorridorArrowButtonChanged);
    in.Into(rightCorridorArrowButtonChanged);
    in.Into(tutorialClickOnFirstDoorInCorridorStart);
    in.Into(checkNextDoorTutorialInCorridorStart);
    in.Into(checkNextDoorTutorialInCorridorFinished);
    in.Into(corridorDoorUnlocked);
    in.Into(modelSyncCompletedSignal);
    in.Into(lastAdditiveSceneLoaded);
    in.Into(startScenesSequenceLoading);
}

// After copying, both references still point at the source's objects; the clone map redirects them
// to the matching clones.
void DoorsController::RemapReferences(const engine::CloneMap& map) {
    GameView::RemapReferences(map);
    map.Remap(DoorsParent);
    map.Remap(Background);
}

// --- Set-up ---

void DoorsController::OnStart() {
    GameView::OnStart();
    if (!mapStateModel) return;
    // A reference that is already set wins; the name is only a fallback for scenes built from
    // descriptions.
    if (!DoorsParent.Get() && !doorsParentName.empty()) DoorsParent = engine::SceneObject::Find(doorsParentName);
    if (!Background.Get() && !backgroundName.empty()) Background = engine::SceneObject::Find(backgroundName);
    // Has to come before FillUnlockedDoorsList, which reads the unlocked doors from the map state.
    if (generalServices) generalServices->RefreshCorridorDoors();
    doorsConfigData_.clear();
    unlockedDoorsConfigDatas_.clear();
    doors_.clear();

    auto group = itemServices && itemServices->itemGroupConfigModel
                     ? itemServices->itemGroupConfigModel->GetGroup(CorridorDoorsGroup)
                     : nullptr;
    if (!group) {
        engine::Debug::LogError(
            "GLD error: can't found group item \"CorridorDoors\" with configs for all doors in Corridor scene!!");
        return;
    }
    doorsConfigData_ = itemServices->GetSortedListItem(*group, ItemServices::SortOrder::ASC);
    FillUnlockedDoorsList();
    LoadDoors(doorsConfigData_);
    const int built = DoorsParent.Get() ? DoorsParent->transform().childCount() : 0;
    // The distance from the first door to the last: 5 doors with an offset of 10 give 40. Every
    // child of DoorsParent counts as a door here.
    maxRightOffset_ = DoorsOffset * static_cast<float>(built - 1);
    StretchElement(Background.Get());

    SetupListeners(true);

    // Second visit of the tutorial: the corridor slides one door on by itself within 2 seconds,
    // with swiping off, and OnComplete then starts the tutorial at that door.
    if (mapStateModel->IsTutorialGoToCorridorShown() && !mapStateModel->IsTutorialCheckNextDoorInCorridorShown()) {
        movingFinished_ = false;
        startCheckNextDoorCorridorTutorial_ = true;
        swipeEnabled_ = false;
        Move(DoorsOffset, 2);
        // With all doors open, or the item for all classes owned, there is no next door left to
        // unlock, so the step is recorded as shown.
        if (mapStateModel->NumOfUnlockedDoors() >= static_cast<int>(doorsConfigData_.size()) ||
            (inventoryStateModel && inventoryStateModel->HasItem(AllClassesUnlockCost)))
            mapStateModel->SetTutorialCheckNextDoorInCorridorShown();
    }
    // The same item also settles the step for a player who has not been sent to the corridor by
    // the tutorial yet.
    if (!mapStateModel->IsTutorialCheckNextDoorInCorridorShown() && inventoryStateModel &&
        inventoryStateModel->HasItem(AllClassesUnlockCost))
        mapStateModel->SetTutorialCheckNextDoorInCorridorShown();
    // Only noted here; the tutorial signal goes out in OnLastAdditiveSceneLoaded.
    if (!mapStateModel->IsTutorialClickOnFirstDoorInCorridorShown()) startClickOnFirstDoorCorridorTutorial_ = true;
}

// Adds or removes the listeners that last from OnStart until RemoveListeners, whether or not the
// component is enabled in between. The flag makes repeated calls with the same value harmless.
void DoorsController::SetupListeners(bool add) {
    if (add == setupListeners_) return;
    setupListeners_ = add;
    using C = DoorsController;
    if (add) {
        shopOpenedSignal->AddListener(this, &C::OnShopOpenedSignal);
        shopClosedSignal->AddListener(this, &C::OnShopClosedSignal);
        characterSelectionOpenedSignal->AddListener(this, &C::OnCharacterSelectionOpenedSignal);
        characterSelectionClosedSignal->AddListener(this, &C::OnCharacterSelectionClosedSignal);
        unlockDoorModalPopupAnimOutFinished->AddListener(this, &C::OnUnlockDoorModalPopupAnimOutFinished);
        leftCorridorArrowButtonClick->AddListener(this, &C::OnLeftCorridorArrowButtonClick);
        rightCorridorArrowButtonClick->AddListener(this, &C::OnRightCorridorArrowButtonClick);
        modelSyncCompletedSignal->AddListener(this, &C::OnModelSyncCompletedSignal);
        // The signal is kept in a member so that removal reaches the very object that was
        // subscribed to, without asking the billing service again.
        restoredSignal_ = billingService ? billingService->purchasesRestoredSignal() : nullptr;
        if (restoredSignal_) restoredSignal_->AddListener(this, &C::OnPurchasesRestoredSignal);
    } else {
        shopOpenedSignal->RemoveListener(this, &C::OnShopOpenedSignal);
        shopClosedSignal->RemoveListener(this, &C::OnShopClosedSignal);
        characterSelectionOpenedSignal->RemoveListener(this, &C::OnCharacterSelectionOpenedSignal);
        characterSelectionClosedSignal->RemoveListener(this, &C::OnCharacterSelectionClosedSignal);
        unlockDoorModalPopupAnimOutFinished->RemoveListener(this, &C::OnUnlockDoorModalPopupAnimOutFinished);
        leftCorridorArrowButtonClick->RemoveListener(this, &C::OnLeftCorridorArrowButtonClick);
        rightCorridorArrowButtonClick->RemoveListener(this, &C::OnRightCorridorArrowButtonClick);
        modelSyncCompletedSignal->RemoveListener(this, &C::OnModelSyncCompletedSignal);
        if (restoredSignal_) restoredSignal_->RemoveListener(this, &C::OnPurchasesRestoredSignal);
        restoredSignal_.reset();
    }
}

void DoorsController::AddListeners() {
    // The controller may be enabled before it joined its context.
    if (sceneObject().activeInHierarchy() && enabled()) Subscribe();
}

// Drops both sets of listeners; OnDisable drops only the set made by Subscribe.
void DoorsController::RemoveListeners() {
    Unsubscribe();
    SetupListeners(false);
}

void DoorsController::OnEnable() {
    GameView::OnEnable();
    Subscribe();
}

void DoorsController::OnDisable() {
    Unsubscribe();
    GameView::OnDisable();
}

// Called from both OnEnable and AddListeners, since either may come first. Before injection
// mapStateModel is null and the call does nothing; once subscribed, the flag turns further calls
// away.
void DoorsController::Subscribe() {
    if (subscribed_ || !mapStateModel) return;
    subscribed_ = true;
    // Gesture handlers are lambdas, so the returned ids are the only handle by which Unsubscribe
    // can remove them.
    dragId_ = engine::TouchGestures::SubscribeDragEnd([this](engine::Vector2 delta) { OnDraggingEndE(delta); });
    tapId_ = engine::TouchGestures::SubscribeShortTap([this](engine::Vector2 at) { OnShortTap(at.x, at.y); });
    lastAdditiveSceneLoaded->AddListener(this, &DoorsController::OnLastAdditiveSceneLoaded);
    startScenesSequenceLoading->AddListener(this, &DoorsController::OnStartScenesSequenceLoading);
    corridorDoorUnlocked->AddListener(this, &DoorsController::OnCorridorDoorUnlocked);
    FillUnlockedDoorsList();
}

void DoorsController::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    engine::TouchGestures::Unsubscribe(dragId_);
    engine::TouchGestures::Unsubscribe(tapId_);
    lastAdditiveSceneLoaded->RemoveListener(this, &DoorsController::OnLastAdditiveSceneLoaded);
    startScenesSequenceLoading->RemoveListener(this, &DoorsController::OnStartScenesSequenceLoading);
    corridorDoorUnlocked->RemoveListener(this, &DoorsController::OnCorridorDoorUnlocked);
}

// Opens the input once the last scene is in. While the first-door tutorial is pending, swiping is
// shut again but tapping stays on, because a tap on a door is what ends that tutorial.
void DoorsController::OnLastAdditiveSceneLoaded() {
    swipeEnabled_ = true;
    tapEnabled_ = true;
    leftCorridorArrowButtonChanged->Dispatch(false, true);
    rightCorridorArrowButtonChanged->Dispatch(true, true);
    if (startClickOnFirstDoorCorridorTutorial_) {
        swipeEnabled_ = false;
        tutorialClickOnFirstDoorInCorridorStart->Dispatch();
    }
    // Corrects the two arrow states sent above to match the actual position.
    EnableButtons();
}

// --- Doors ---

bool DoorsController::IsListedOpen(const ItemConfigData& door) const {
    return std::any_of(unlockedDoorsConfigDatas_.begin(), unlockedDoorsConfigDatas_.end(),
                       [&](const auto& d) { return d && d->id == door.id; });
}

// Appends to the list of open doors without clearing it; OnStart and CheckAllDoors clear it first
// to get a fresh list. It needs doorsConfigData_ in ascending order, as the first door found is
// treated as open from the start.
void DoorsController::FillUnlockedDoorsList() {
    if (!mapStateModel) return;
    // Positions count doors only: a pack price row sorted ahead of the first
    // door must not keep that door closed.
    std::size_t i = 0;
    for (const auto& door : doorsConfigData_) {
        if (!door || door->itemType != ItemType::Item) continue;
        if (i++ == 0) {
            unlockedDoorsConfigDatas_.push_back(door);
            // Records the first door in the map state as well, since entering a door requires it
            // to be unlocked there.
            if (!mapStateModel->DoorIsUnlocked(door->id)) mapStateModel->AddToUnlockedDoors(door->id);
            continue;
        }
        if (mapStateModel->DoorIsUnlocked(door->id)) {
            unlockedDoorsConfigDatas_.push_back(door);
        } else if (!IsListedOpen(*door)) {
            // A door whose price in caps has been collected is listed but not unlocked: with a
            // cost of 3 and 3 picked up it joins the list, yet a tap still opens the unlock popup.
            const int cost = itemServices ? itemServices->GetCapsCostForUnlockingCorridorDoor(door->id) : -1;
            if (mapStateModel->CountPickedHardCurrenciesForDoor(door->id) >= cost)
                unlockedDoorsConfigDatas_.push_back(door);
        }
    }
}

// Creates one object per door from left to right and remembers which config belongs to it. The
// list is taken by value because it is filtered here and then replaces doorsConfigData_, so that
// later lookups by door index see no pack price rows.
void DoorsController::LoadDoors(std::vector<std::shared_ptr<ItemConfigData>> doors) {
    watcherDoorBubbles_.clear();
    // Runs from the back so that erasing an entry does not shift those still to be checked.
    for (std::size_t i = doors.size(); i-- > 0;)
        if (!doors[i] || doors[i]->itemType == ItemType::PackCost) doors.erase(doors.begin() + static_cast<long>(i));
    doorsConfigData_ = doors;

    // Declared outside the loop: a door without a path of its own uses the path of the door before
    // it.
    std::string prefabPath;
    engine::Vector3 running;
    for (std::size_t i = 0; i < doors.size(); ++i) {
        const auto& door = doors[i];
        watchers_.clear();
        std::string watcherPrefix;
        for (const auto& asset : door->assets) {
            if (!asset.id || !asset.value) continue;
            if (*asset.id == "prefabPath") prefabPath = *asset.value;
            else if (*asset.id == "watcherPrefabPath") watcherPrefix = *asset.value;
            else if (*asset.id == "watcherPrefabName") watchers_.push_back(*asset.value);
        }
        if (prefabPath.empty()) continue;
        engine::SceneObject* prefab = engine::ResourceFiles::LoadTemplate(prefabPath);
        // A door without a template is left out and running does not advance, so the next door
        // takes its place without a gap.
        if (!prefab) {
            engine::Debug::LogError("DoorsController: no door template at \"" + prefabPath + "\"");
            continue;
        }
        engine::SceneObject* object = engine::Instantiate(*prefab);
        // The first door's template sets where the row begins; the others use only the rotation of
        // theirs. With a start of 0 and an offset of 10 the doors stand at 0, 10 and 20.
        if (i == 0) running = prefab->transform().position();
        object->transform().SetPositionAndRotation(running, prefab->transform().rotation());
        if (DoorsParent.Get()) object->transform().SetParent(&DoorsParent->transform(), true);
        object->SetName(door->name);
        // Keyed by the transform of the door's root, which is what OnShortTap compares a hit
        // collider with.
        doors_[&object->transform()] = door;
        doorObjects_.emplace_back(object);
        running.x += DoorsOffset;

        if (auto* holder = object->transform().Find("WatcherHolder")) {
            std::string watcherPath = watcherPrefix;
            // Picks one watcher at random and appends its name to the prefix, so the prefix asset
            // must carry its own separator.
            if (!watchers_.empty())
                watcherPath += watchers_[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(watchers_.size())))];
            engine::Ref<engine::SceneObject> bubble;
            if (auto* warning = object->transform().Find("WarningHolder"))
                if (auto* found = warning->Find("Bubble")) bubble = &found->sceneObject();
            if (bubble.Get()) bubble->SetActive(false);
            // An empty reference is stored too when the door has no bubble. Move and OnComplete
            // use the door index for this list, so an entry must not be dropped.
            watcherDoorBubbles_.push_back(bubble);
            LoadWatcher(holder->sceneObject(), watcherPath);
        }
    }
}

void DoorsController::LoadWatcher(engine::SceneObject& holder, const std::string& path) {
    engine::SceneObject* prefab = engine::ResourceFiles::LoadTemplate(path);
    if (!prefab) return;
    engine::SceneObject* watcher = engine::Instantiate(*prefab, &holder.transform());
    watcher->transform().SetLocalPosition(WatcherPosition);
    watcher->transform().SetLocalScale(WatcherScale);
}

// Fits the wall to the number of doors. With a factor of 10 and 5 doors the scale is 50 and the
// centre 20, so a wall one unit wide and centred on its origin spans -5 to 45, half a door beyond
// both ends. The texture repeats once per door.
void DoorsController::StretchElement(engine::SceneObject* element) {
    if (!element) return;
    const int n = DoorsParent.Get() ? DoorsParent->transform().childCount() : 0;
    auto& t = element->transform();
    auto scale = t.localScale();
    scale.x = WidthScaleFactorPerDoor * static_cast<float>(n);
    t.SetLocalScale(scale);
    auto position = t.position();
    position.x = WidthScaleFactorPerDoor * 0.5f * static_cast<float>(n - 1);
    t.SetPosition(position);
    if (auto* wall = element->GetComponent<TiledWall>()) wall->mainTextureScale = {static_cast<float>(n), 1};
}

// --- Moving ---

void DoorsController::HideBubble(int index, float duration) {
    if (index < 0 || index >= static_cast<int>(watcherDoorBubbles_.size())) return;
    engine::Ref<engine::SceneObject> bubble = watcherDoorBubbles_[static_cast<std::size_t>(index)];
    if (!bubble.Get()) return;
    // The callback holds a reference and asks it again, because the bubble may be gone by the time
    // the tween ends.
    engine::Tween::Scale(*bubble, engine::Vector3::zero(), duration, engine::Ease::InOutQuart, [bubble] {
        if (auto* b = bubble.Get(); b && b->activeSelf()) b->SetActive(false);
    });
}

void DoorsController::ShowBubble(int index) {
    if (index < 0 || index >= static_cast<int>(watcherDoorBubbles_.size())) return;
    auto* bubble = watcherDoorBubbles_[static_cast<std::size_t>(index)].Get();
    if (!bubble) return;
    // A hidden bubble is inactive, so it has to be switched on before it grows back to full size.
    bubble->SetActive(true);
    engine::Tween::Scale(*bubble, engine::Vector3::one(), 0.5f, engine::Ease::InOutQuart);
}

// Slides the controller's own object by offset along x; a duration of 0 stands for the configured
// one. Callers clear movingFinished_ first, and OnComplete sets it again through EnableButtons.
void DoorsController::Move(float offset, float duration) {
    const bool shrinkCurrent = currentDoorIndex_ < static_cast<int>(watcherDoorBubbles_.size());
    if (shrinkCurrent) CalculateCurrentDoorIndex();
    // Every other bubble goes at once; the current door's shrinks away.
    for (std::size_t i = 0; i < watcherDoorBubbles_.size(); ++i) {
        if (shrinkCurrent && static_cast<int>(i) == currentDoorIndex_) continue;
        if (auto* bubble = watcherDoorBubbles_[i].Get()) bubble->SetActive(false);
    }
    if (shrinkCurrent) HideBubble(currentDoorIndex_, 0.2f);

    const float x = transform().position().x;
    // The second argument is false while sliding and true at rest; the first tells whether there
    // is a door on that side, judged here from the starting position.
    leftCorridorArrowButtonChanged->Dispatch(x > 0, false);
    rightCorridorArrowButtonChanged->Dispatch(x < maxRightOffset_, false);

    auto target = transform().position();
    target.x += offset;
    // A higher Speed means a shorter slide: MaxSpeed 2 and Speed 1.5 give 0.5 seconds.
    if (duration == 0) duration = MaxSpeed - Speed;
    engine::Tween::Move(sceneObject(), target, duration, engine::Ease::InOutQuart, [this] { OnComplete(); });
}

void DoorsController::CalculateCurrentDoorIndex() {
    const float x = transform().position().x;
    // Truncation keeps the index of the door last passed: with an offset of 10, x at 20 gives 2
    // and x at 19 gives 1.
    if (x != 0 && DoorsOffset != 0) currentDoorIndex_ = static_cast<int>(std::trunc(x / DoorsOffset));
}

void DoorsController::OnComplete() {
    // The index must be brought up to date before it is used to choose the bubble below.
    CalculateCurrentDoorIndex();
    EnableButtons();
    // The bubble appears only at a door that the map state still holds locked; the bounds are
    // checked against both lists because they are filled separately.
    if (currentDoorIndex_ >= 0 && currentDoorIndex_ < static_cast<int>(watcherDoorBubbles_.size()) &&
        currentDoorIndex_ < static_cast<int>(doorsConfigData_.size()) &&
        !mapStateModel->DoorIsUnlocked(doorsConfigData_[static_cast<std::size_t>(currentDoorIndex_)]->id))
        ShowBubble(currentDoorIndex_);
    if (startCheckNextDoorCorridorTutorial_) checkNextDoorTutorialInCorridorStart->Dispatch();
}

// Marks the slide as over and derives the limits from the resting position. With a right limit of
// 40, standing at 40 turns the right side off and leaves the left side on.
void DoorsController::EnableButtons() {
    movingFinished_ = true;
    const float x = transform().position().x;
    swipeLeftEnabled_ = x > 0;
    swipeRightEnabled_ = x < maxRightOffset_;
    leftCorridorArrowButtonChanged->Dispatch(x > 0, true);
    rightCorridorArrowButtonChanged->Dispatch(x < maxRightOffset_, true);
}

void DoorsController::Play() { PopupFrame::PlayTap(soundManager.get()); }

void DoorsController::OnLeftCorridorArrowButtonClick() {
    Play();
    movingFinished_ = false;
    Move(-DoorsOffset, 0);
}

void DoorsController::OnRightCorridorArrowButtonClick() {
    Play();
    movingFinished_ = false;
    Move(DoorsOffset, 0);
}

// Dragging to the left moves on to the right, as if the corridor itself were pulled along. Drags
// are ignored under a modal, during a slide and while the tutorial or a popup has swiping off.
void DoorsController::OnDraggingEndE(engine::Vector2 delta) {
    if (!sceneObject().activeInHierarchy()) return;
    if ((modalityManager && modalityManager->IsModalPresent()) || !swipeEnabled_ || !movingFinished_) return;
    movingFinished_ = false;
    const float offset = delta.x < 0 ? DoorsOffset : -DoorsOffset;
    if ((offset < 0 && swipeLeftEnabled_) || (offset > 0 && swipeRightEnabled_))
        Move(offset, 0.5f);
    else
        EnableButtons();
}

// --- Tapping and entering ---

void DoorsController::OnShortTap(float x, float y) {
    if (!sceneObject().activeInHierarchy()) return;
    if ((modalityManager && modalityManager->IsModalPresent()) || !tapEnabled_) return;
    auto* camera = engine::Camera::main();
    if (!camera) return;
    const auto world = camera->ScreenToWorldPoint({x, y, 0});
    for (auto* collider : engine::Physics2D::OverlapPointAll({world.x, world.y})) {
        // Only a collider on the door's root object matches; others under the finger are passed
        // over, and the first door found takes the tap.
        auto it = doors_.find(&collider->transform());
        if (it == doors_.end()) continue;
        currentDoorConfigData_ = it->second;
        ClickOnDoor();
        return;
    }
}

void DoorsController::ClickOnDoor() {
    Play();
    // A tap on whichever door ends the first-door tutorial and gives swiping back.
    if (startClickOnFirstDoorCorridorTutorial_) {
        swipeEnabled_ = true;
        mapStateModel->SetTutorialClickOnFirstDoorInCorridorShown();
        startClickOnFirstDoorCorridorTutorial_ = false;
    }
    const auto& door = currentDoorConfigData_;
    if (!door) return;
    // Both checks are needed: the list may hold a door that is merely affordable, and only the map
    // state tells that it was really unlocked.
    if (IsListedOpen(*door) && mapStateModel->DoorIsUnlocked(door->id)) {
        if (classEvents) classEvents->ClassEnteredEvent(door->id);
        GoToMap();
        return;
    }
    // Input stays off until the popup has finished its closing animation, see
    // OnUnlockDoorModalPopupAnimOutFinished.
    swipeEnabled_ = false;
    tapEnabled_ = false;
    // The popup gets the tapped door and the last entry of the open doors, or null when none is
    // listed.
    PopupFrame::Open(modalityManager.get(), PopupPaths::UnlockDoor, IModalMaskType::Masked, true, false,
                     unlockDoorModalPopupStarted, door,
                     unlockedDoorsConfigDatas_.empty() ? nullptr : unlockedDoorsConfigDatas_.back());
}

// Hands the chosen door to the loader before changing scene. Only the door with index 1, or no
// door at all, can lead straight into the first level, and only while the loader does not ask for
// the map; every other case loads the map.
void DoorsController::GoToMap() {
    auto* loader = LevelLoader::Loader();
    if (loader) loader->doorConfigData = currentDoorConfigData_;
    if (currentDoorConfigData_ && currentDoorConfigData_->index != 1) {
        LevelLoaderBase::LoadMap();
        return;
    }
    if (!loader || loader->LoadMapAfterFirstLevel()) {
        LevelLoaderBase::LoadMap();
        return;
    }
    // The match has to be started for the level before that level is loaded.
    if (matchStateModel) matchStateModel->StartMatchInLevel(loader->firstLevelName);
    LevelLoaderBase::LoadLevel();
}

// Finishes an unlock, however it was paid for, and enters the door. The payment is booked first,
// then the door is recorded in the map state, and the scene change comes last.
void DoorsController::OnCorridorDoorUnlocked(std::shared_ptr<ItemConfigData> door, UnlockingType type) {
    if (!door) return;
    if (type == UnlockingType::IAP) {
        // The map state does not have to know the bought door yet at this point, so it is listed
        // by hand.
        unlockedDoorsConfigDatas_.push_back(door);
        FillUnlockedDoorsList();
    } else if (type == UnlockingType::GRADUATING_CAPS) {
        // The same amount leaves the inventory and the currency, which keeps the two counts in
        // step.
        const int amount = HardCost(currentDoorConfigData_.get());
        mapStateModel->SetTutorialCheckNextDoorInCorridorShown();
        if (inventoryStateModel) inventoryStateModel->DecreaseQuantity(GraduationCap, amount);
        if (currencyStateModel) currencyStateModel->DecreaseCurrency(Currency::HARD, amount);
    }
    ModalPopupShopFlags::reloadShop() = true;
    if (!mapStateModel->DoorIsUnlocked(door->id)) mapStateModel->AddToUnlockedDoors(door->id);
    if (startCheckNextDoorCorridorTutorial_) {
        startCheckNextDoorCorridorTutorial_ = false;
        mapStateModel->SetTutorialCheckNextDoorInCorridorShown();
        CalculateCurrentDoorIndex();
        // The tutorial pointed at this door's bubble, which has no more use once the door is open.
        HideBubble(currentDoorIndex_, 0.2f);
    }
    if (classEvents && currentDoorConfigData_) classEvents->ClassEnteredEvent(currentDoorConfigData_->id);
    GoToMap();
}

// --- Restore, sync, visibility ---

void DoorsController::OnPurchasesRestoredSignal(bool) {
    ModalPopupShopFlags::refreshAfterPurchasesRestored() = true;
    CheckAllDoors();
}

// Brings the open doors in line with the map state after a restore. The first door is open from
// the start, so a count above 1 means a further door is open and the tutorial steps that lead to
// it are marked as shown.
void DoorsController::CheckAllDoors() {
    if (generalServices) generalServices->RefreshCorridorDoors();
    if (mapStateModel->NumOfUnlockedDoors() > 1 && !mapStateModel->IsTutorialCheckNextDoorInCorridorShown()) {
        mapStateModel->SetTutorialGoToCorridorShown();
        mapStateModel->SetTutorialCheckNextDoorInCorridorShown();
        swipeEnabled_ = true;
    }
    // Cleared first because filling only appends.
    unlockedDoorsConfigDatas_.clear();
    FillUnlockedDoorsList();
}

// After a sync the door tapped last is entered if the new state has it unlocked; otherwise the
// corridor is loaded again, which rebuilds the doors from that state.
void DoorsController::OnModelSyncCompletedSignal() {
    if (currentDoorConfigData_ && mapStateModel->DoorIsUnlocked(currentDoorConfigData_->id))
        GoToMap();
    else
        LevelLoaderBase::LoadCorridor();
}

// Switches the controller's own object; while it is inactive, drags and taps are ignored.
void DoorsController::SetVisibilityForCamera(bool visible) { sceneObject().SetActive(visible); }

// Gives back the input that ClickOnDoor took away when it opened the popup.
void DoorsController::OnUnlockDoorModalPopupAnimOutFinished() {
    swipeEnabled_ = true;
    tapEnabled_ = true;
}

}  // namespace Zintar
