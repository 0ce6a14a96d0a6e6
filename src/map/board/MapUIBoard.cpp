// The board of the map: hills, station numbers and looks, pin, scroll and culling.
#include <algorithm>
#include <cmath>

#include "contracts/gameplay/Game.h"
#include "contracts/gameplay/GameDefinitions.h"
#include "levelflow/loader/LevelLoader.h"
#include "map/board/MapUI.h"
#include "platform/engine/Debug.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ResourceFiles.h"

namespace Zintar {

namespace {

// Builds one door's part of the map from hill templates, then gives its stations and gates their
// looks from saved progress. GenerateMap has to run first, because it prepares the station, gate
// and hill lists that the other methods walk. ResolveAllLevels finds the current level, adds up
// stars and places gift and cap boxes. UpdatePinPositionOnMap works out currentMapLevelIndex_, a
// position within this map, on which the next-level lookup and the scrolling depend; levelindex is
// instead a position in the full list of level names. CullHills then switches hills on and off as
// the content scrolls.
engine::SceneObject* FirstChild(const engine::Ref<engine::SceneObject>& object) {
    auto* o = object.Get();
    if (!o || o->transform().childCount() == 0) return nullptr;
    return &o->transform().GetChild(0)->sceneObject();
}

// A new object from the resource at the origin, or nullptr when it names none.
engine::SceneObject* Create(const std::string& path) {
    auto* original = engine::ResourceFiles::LoadTemplate(path);
    if (!original) return nullptr;
    return engine::Instantiate(*original, engine::Vector3{0, 0, 0}, engine::Quaternion::identity());
}

}  // namespace

// Doors count from 1, and 1 is also the answer without a loader or door data, so GenerateMap still
// builds the first map.
int MapUI::DoorIndex() const {
    auto* loader = LevelLoader::Loader();
    return loader && loader->doorConfigData ? loader->doorConfigData->index : 1;
}

// A level without saved progress gives 0, just like a level played without earning a star; callers
// treat both as not yet won.
int MapUI::StarsOf(const std::string& levelId) const {
    if (!levelStateModel) return 0;
    auto stars = levelStateModel->GetLevelProgress(levelId, GameBase::LevelProgress::LEVEL_STARS);
    return stars ? stars->value : 0;
}

// Tells whether the cap at this level can still be collected for the door. Points are taken in
// level order, so the number already picked is enough to tell which ones are used up.
bool MapUI::CapPointOpen(const std::string& levelId, const std::string& door) const {
    if (!itemServices || !mapStateModel || !mapConfigData) return false;
    const int picked = mapStateModel->CountPickedHardCurrenciesForDoor(door);
    // Once the door's cost is covered, its remaining points stay closed.
    if (picked >= itemServices->GetCapsCostForUnlockingCorridorDoor(door)) return false;
    // The point's place among the door's points, in level order.
    int place = 0;
    for (const auto& name : mapConfigData->levelNames) {
        auto point = mapConfigData->unlockDoorPoints.find(name);
        if (point != mapConfigData->unlockDoorPoints.end() && point->second == door) ++place;
        // The break comes after the count, so the level's own point is included and the first
        // point gets place 1.
        if (name == levelId) break;
    }
    // With 1 cap picked, the point at place 1 is used up (1 < 1 is false) and the one at place 2
    // is open (1 < 2).
    return picked < place;
}

// Stacks the door's hills from the bottom up, with height holding the total of the hills placed so
// far. It has to come before ResolveAllLevels and the pin and scroll methods, which do nothing
// useful on empty lists.
void MapUI::GenerateMap() {
    allLevels.clear();
    instancedHills.clear();
    float height = 0;
    const int door = DoorIndex();
    for (int i = 0; i < static_cast<int>(mapPrefabs.size()); ++i) {
        // Each door owns two neighbouring entries of mapPrefabs: door 1 uses 0 and 1, door 3 uses
        // 4 and 5.
        if (i < 2 * door - 2 || i > 2 * door - 1) continue;
        auto* hillObject = Create(mapPrefabs[static_cast<size_t>(i)]);
        auto* hill = hillObject ? hillObject->GetComponent<MapPrefabElement>() : nullptr;
        // A template that is missing or lacks the component is logged and skipped. The half-made
        // object is destroyed, and height is not advanced, so the next hill closes the gap.
        if (!hill) {
            engine::Debug::LogError("MapUI - the hill resource " + mapPrefabs[static_cast<size_t>(i)] +
                                    " gives no MapPrefabElement");
            if (hillObject) engine::Destroy(hillObject);
            continue;
        }
        instancedHills.emplace_back(hill);
        auto& t = hillObject->transform();
        // The parent is set before scale, rotation and position, because those are local values
        // measured against it.
        t.SetParent(mapModelParent.Get() ? &mapModelParent.Get()->transform() : nullptr, false);
        t.SetLocalScale(engine::Vector3::one());
        t.SetLocalRotation(engine::Quaternion::identity());
        // If the first hill is 2000 high and the second has an offset of 50, the second sits at
        // 2050. Depth grows by 2 per entry, so the hills of a door do not share a plane.
        t.SetLocalPosition({0, height + hill->heightOffset, 2.0f * static_cast<float>(i)});
        // Hills are handed the shared lists in ascending order, which matters because the other
        // methods take a station's place in allLevels as its order on the path.
        hill->SetLevelNumbers(door, allLevels, allGates, gateIndexes);
        height += hill->height;
    }
}

// True only while the first station of this map has no star and the animation for the given level
// is not yet recorded. The level's range is checked first, as the name list may be shorter than
// the board.
bool MapUI::showStartingPinAnim(int globalLevelIndex) const {
    if (allLevels.empty() || !mapConfigData) return false;
    auto* first = allLevels.front().Get();
    if (!first || first->levelindex < 0 || first->levelindex >= static_cast<int>(mapConfigData->levelNames.size()))
        return false;
    return StarsOf(mapConfigData->levelNames[static_cast<size_t>(first->levelindex)]) == 0 &&
           !mapStateModel->IsFinishedPinAnimation(globalLevelIndex);
}

// Stops at the last station instead of running past it. On an empty board last is -1 and so is the
// result, which NextLevelHasCraduationCap tests before indexing.
int MapUI::GetNextLevelIndex() const {
    const int last = static_cast<int>(allLevels.size()) - 1;
    return currentMapLevelIndex_ >= last ? last : currentMapLevelIndex_ + 1;
}

// The lookup uses the text on the station's button, so it finds a cap only if that text equals a
// level name used as a key in unlockDoorPoints.
bool MapUI::NextLevelHasCraduationCap() const {
    if (allLevels.empty() || !mapConfigData) return false;
    const int next = GetNextLevelIndex();
    auto* station = next >= 0 ? allLevels[static_cast<size_t>(next)].Get() : nullptr;
    auto* label = station ? station->buttonText.Get() : nullptr;
    return label && mapConfigData->unlockDoorPoints.count(label->text) > 0;
}

// Finds the current station from the stars, then either starts the opening animation or places the
// pin directly. It stores both the position on this map and the level's index in the full name
// list.
void MapUI::UpdatePinPositionOnMap() {
    if (allLevels.empty() || !mapConfigData) return;
    const int count = static_cast<int>(allLevels.size());
    int lastStarred = -1;
    for (int m = 0; m < count; ++m) {
        auto* station = allLevels[static_cast<size_t>(m)].Get();
        if (!station || station->levelindex >= static_cast<int>(mapConfigData->levelNames.size())) continue;
        if (StarsOf(mapConfigData->levelNames[static_cast<size_t>(station->levelindex)]) >= 1) lastStarred = m;
    }
    // The current station follows the last starred one. On a map of 20 stations, a last star at 4
    // gives 5, a last star at 19 stays at 19, and no stars give 0.
    currentMapLevelIndex_ = lastStarred < 0 ? 0 : std::min(lastStarred + 1, count - 1);
    auto* current = allLevels[static_cast<size_t>(currentMapLevelIndex_)].Get();
    currentGlobalLevelIndex_ = current ? current->levelindex : 0;

    // The scrolling reads currentMapLevelIndex_, so it can only run after the assignment above.
    // The return leaves the pin to the animation instead of setting its position here.
    if (showStartingPinAnim(currentGlobalLevelIndex_)) {
        ScrollMapOnCurrentLevelButton();
        pinAnimStartedAtCreation_ = true;
        StartWithPinAnimation(1.0f);
        return;
    }
    auto* pin = mapPinPointer.Get();
    if (!pin) return;
    const bool recorded = mapStateModel->IsFinishedPinAnimation(currentGlobalLevelIndex_);
    // The pin's own position is the fallback, used on the first station without a finished
    // animation or when the chosen station is gone.
    engine::Vector3 target = pin->transform().position();
    // Until the animation to the current level is recorded, the pin waits one station behind. With
    // current position 5 it stands at 4 before the animation and at 5 afterwards.
    if (currentMapLevelIndex_ > 0) {
        auto* at = allLevels[static_cast<size_t>(recorded ? currentMapLevelIndex_ : currentMapLevelIndex_ - 1)].Get();
        if (at) target = at->transform().position();
    } else if (recorded && current) {
        target = current->transform().position();
    }
    pinOffset = recorded ? pinOffsetWithoutAnim_ : pinOffsetWithAnim_;
    // A cap at the next level overrides the choice above, so the larger question of recorded or
    // not no longer affects the offset.
    if (NextLevelHasCraduationCap()) pinOffset = pinOffsetWithAnim_;
    pin->transform().SetPosition(target + pinOffset);
}

void MapUI::FillMapStars(LevelStation& station, int stars) {
    engine::Image* images[3] = {station.star1.Get(), station.star2.Get(), station.star3.Get()};
    for (int k = 0; k < 3; ++k) {
        auto* image = images[k];
        if (!image) continue;
        // Image k stands for star k + 1: with 2 stars the first two images are lit and enlarged
        // and the third is reset to normal size.
        const bool lit = stars >= k + 1;
        image->sprite = lit ? starOn : starOff;
        image->transform().SetLocalScale(lit ? scaleUpFiftyPct : engine::Vector3::one());
        image->sceneObject().SetActive(true);
    }
    // The single images are switched on above even when unlit; it is this parent that hides the
    // whole group at zero stars.
    if (auto* s = station.stars.Get()) s->SetActive(stars > 0);
    if (auto* lights = station.threeStarLights.Get()) lights->SetActive(stars >= 3);
}

// Works in passes: prepare the gates, walk the stations in order, then finish the gates, whose
// looks need totals from the walk. Within the walk each station depends on the stars of the one
// before it, so the order must not change.
void MapUI::ResolveAllLevels() {
    if (!mapConfigData) return;
    totalInGameEarnedStars = 0;
    const int gateCount = static_cast<int>(allGates.size());
    for (int k = 0; k < gateCount; ++k) {
        auto* gate = allGates[static_cast<size_t>(k)].Get();
        if (!gate) continue;
        gate->SetMapUI(this);
        // Gates get their position in the list as levelindex, which ShowGatePopup and
        // UnlockGateWithCurrency later use to look up gateIndexes.
        gate->levelindex = k;
        if (k < static_cast<int>(gateRequirements.size())) gate->gateRequirements = gateRequirements[static_cast<size_t>(k)];
        if (gate->isGate) gate->SetLook(gateSprite, true);
    }
    // A gate counts as open through its own requirements or through a currency unlock.
    // lastFoundLevel is read at the time of the call, so a check during the walk sees what has
    // been found up to that station.
    auto gateOpen = [&](int k) {
        auto* gate = k >= 0 && k < gateCount ? allGates[static_cast<size_t>(k)].Get() : nullptr;
        return (gate && gate->IsGateUnlocked(lastFoundLevel, gateIndexes)) || mapStateModel->IsGateUnlockedWithCurrency(k);
    };

    // Number of the gate that lies ahead of the walk; g - 1 is therefore the gate just passed.
    int g = 0;
    // Stars of the preceding station. The start value of -1 means there is none, which is why the
    // first station has its own test below.
    int previous = -1;
    const int count = static_cast<int>(allLevels.size());
    for (int index = 0; index < count; ++index) {
        auto* station = allLevels[static_cast<size_t>(index)].Get();
        if (!station) continue;
        station->SetMapUI(this);
        const int m = index + 1;
        const bool known = station->levelindex >= 0 && station->levelindex < static_cast<int>(mapConfigData->levelNames.size());
        const std::string levelId = known ? mapConfigData->levelNames[static_cast<size_t>(station->levelindex)] : "";
        levelName = levelId;
        const int s = known ? StarsOf(levelId) : 0;

        if (g < gateCount) {
            // With gateIndexes[0] at 10, stations 1 to 10 add their stars to gate 0, and station
            // 11 moves on to gate 1. Behind the last gate stars are added only to the total.
            if (g < static_cast<int>(gateIndexes.size()) && m > gateIndexes[static_cast<size_t>(g)]) ++g;
            if (g < gateCount)
                if (auto* gate = allGates[static_cast<size_t>(g)].Get()) gate->gateStars += s;
        }
        totalInGameEarnedStars += s;
        // The hundredth level counts as found even with stars: no station follows it.
        if (lastFoundLevel < 0 && (s == 0 || station->levelindex > 98)) lastFoundLevel = station->levelindex;
        FillMapStars(*station, s);

        bool isCurrent = false;
        // Three cases: a starred level is vanquished; an unstarred one is current if it is first
        // or follows a starred one and the gate behind it is open; the rest are disabled. A closed
        // gate thus stops progress even when the level before it has stars.
        if (s >= 1) {
            station->SetLook(vanquishedLevelSprite, true);
        } else if ((previous >= 1 || index == 0) && (g == 0 || gateOpen(g - 1))) {
            station->SetLook(currentLevelSprite, true);
            currentGlobalLevelIndex_ = station->levelindex;
            isCurrent = true;
            auto cap = mapConfigData->unlockDoorPoints.find(levelId);
            if (cap != mapConfigData->unlockDoorPoints.end()) {
                unlockNextDoorkId_ = cap->second;
                // On the current level an open cap is offered straight away in a popup; caps at
                // other levels get a box further down.
                if (CapPointOpen(levelId, cap->second)) OpenUnlockPopup(false, station, cap->second);
            }
        } else {
            station->SetLook(disabledLevelSprite, false);
        }

        auto unlock = mapConfigData->unlocks.find(levelId);
        if (unlock != mapConfigData->unlocks.end()) {
            // A group that is already unlocked needs no box, so one left under the spawn point is
            // removed.
            if (mapStateModel->ItemIsUnlocked(unlock->second)) {
                if (auto* box = FirstChild(station->unlockGiftBoxSpawnPoint)) engine::Destroy(box);
            } else if (auto* box = Create(GiftBoxResource)) {
                station->unlockGiftGroupId = unlock->second;
                if (auto* b = box->GetComponent<engine::Button>()) {
                    // The click can come long after this pass, so the handler holds references and
                    // looks the objects up again rather than keeping raw pointers.
                    engine::Ref<MapUI> self(this);
                    engine::Ref<LevelStation> at(station);
                    b->onClick.AddListener([self, at] {
                        if (auto* ui = self.Get()) ui->OnClickHandlerUnlockGiftBox(at.Get());
                    });
                    // The box can be tapped only on the current level and only if the level before
                    // it has a star. On the first station previous is -1, so a box there stays
                    // locked.
                    b->interactable = previous >= 1 && isCurrent;
                }
                if (auto* spawn = station->unlockGiftBoxSpawnPoint.Get()) box->transform().SetParent(&spawn->transform(), false);
                box->transform().SetLocalPosition({0, 0, -147});
                box->transform().SetLocalScale(engine::Vector3::one());
                // For the current station the index was set earlier in this same step, so its box
                // is the one remembered and its first child is shown.
                if (station->levelindex == currentGlobalLevelIndex_ && box->transform().childCount() > 0) {
                    currentUnlockGiftBox_ = engine::Ref<engine::SceneObject>(box);
                    box->transform().GetChild(0)->sceneObject().SetActive(true);
                }
                // Kept so that UnlockAllLevelsBeforeThis can destroy the box when it grants the
                // group.
                station->unlockGiftBox = engine::Ref<engine::SceneObject>(box);
            } else {
                engine::Debug::LogError(std::string("MapUI - the gift box resource ") + GiftBoxResource + " is missing");
            }
        }

        auto cap = mapConfigData->unlockDoorPoints.find(levelId);
        // The current level is left out because its cap was already handled by the popup above.
        if (cap != mapConfigData->unlockDoorPoints.end() && currentGlobalLevelIndex_ >= 1 &&
            station->levelindex != currentGlobalLevelIndex_ && CapPointOpen(levelId, cap->second)) {
            unlockNextDoorkId_ = cap->second;
            if (auto* box = Create(CapBoxResource)) {
                if (auto* spawn = station->unlockGiftBoxSpawnPoint.Get()) box->transform().SetParent(&spawn->transform(), false);
                box->transform().SetLocalPosition({0, 0, -1200});
                box->transform().SetLocalScale(engine::Vector3::one());
                // The graduation sprite goes on the preceding station. That one has already been
                // given its look in this walk, so the sprite is not overwritten.
                if (index > 0)
                    if (auto* before = allLevels[static_cast<size_t>(index - 1)].Get())
                        if (auto* image = before->ButtonImage()) image->sprite = graduationLevelSprite;
            }
        }
        // Updated last, because the gift box code above still needs the stars of the preceding
        // station.
        previous = s;
    }

    // A separate pass after the walk, since only now are the gates' star counts and lastFoundLevel
    // complete.
    for (int k = 0; k < gateCount; ++k) {
        auto* gate = allGates[static_cast<size_t>(k)].Get();
        if (!gate) continue;
        gate->DisplayGateNumbers();
        if (gateOpen(k)) gate->SetLook(gateSpriteUnlocked, false);
    }

    // The text about further levels appears on the topmost hill only when the last station of this
    // map has a star.
    if (count > 0 && !instancedHills.empty()) {
        auto* last = allLevels.back().Get();
        if (last && last->levelindex < static_cast<int>(mapConfigData->levelNames.size()) &&
            StarsOf(mapConfigData->levelNames[static_cast<size_t>(last->levelindex)]) >= 1)
            if (auto* upper = instancedHills.back().Get())
                if (auto* more = upper->transform().Find("MoreLevelsText")) more->sceneObject().SetActive(true);
    }
}

void MapUI::ScrollMapOnCurrentLevelButton() {
    auto* scroll = scrollRect.Get();
    if (!scroll || !scroll->content.Get()) {
        engine::Debug::LogError("Attempt to ScrollMapOnCurrentLevelButton with scrollRect == null or scrollRect.content == null");
        return;
    }
    const int n = static_cast<int>(allLevels.size());
    // Aims at the station before the current one, so on a fresh map k is -1 and no station height
    // is read.
    const int k = currentMapLevelIndex_ - 1;
    float y = 0;
    if (k >= 0 && k < n)
        if (auto* station = allLevels[static_cast<size_t>(k)].Get()) {
            // The station's offset is measured inside its hill, so the hill's own height on the
            // map is added to get a height along the whole content.
            if (auto* rect = station->GetComponent<engine::RectTransform>()) y = rect->offsetMin().y;
            for (const auto& hillRef : instancedHills)
                if (auto* hill = hillRef.Get(); hill && station->transform().IsChildOf(hill->transform()))
                    y += hill->transform().localPosition().y;
        }
    float position;
    // The last five stations scroll fully up and the first four fully down; in between the height
    // decides, with a correction for the distance from the middle station. For 20 stations, k = 10
    // and y = 2273.5 the result is 0.5 + 0.2252 + 0, about 0.725.
    if (k >= n - 5 && k <= n - 1)
        position = 1;
    else if (k <= 3)
        position = 0;
    else
        position = y / 4547.0f + 0.22520342f +
                   static_cast<float>(k - n / 2) * 0.22520342f / (static_cast<float>(n) * 0.5f);
    // The formula can exceed 1 near the top, so the upper end is capped.
    scroll->SetVerticalNormalizedPosition(std::min(position, 1.0f));
}

void MapUI::CullHills() {
    auto* content = mapRect.Get();
    if (!content) return;
    // The content moves down as the player climbs, so its negated y gives the height of the view
    // on the map.
    scrollPos = -content->transform().localPosition().y;
    for (const auto& ref : instancedHills) {
        auto* hill = ref.Get();
        if (!hill) continue;
        prefabPos = hill->transform().localPosition().y;
        // Margins keep hills active a little outside the view. A hill at 3000 with height 2000 is
        // active while scrollPos lies between 400 and 5300.
        const bool visible = scrollPos < prefabPos + hill->height + 300 && prefabPos < scrollPos + 2600;
        // SetActive is called only on a change, so scrolling within a hill does not switch objects
        // needlessly.
        if (hill->sceneObject().activeSelf() != visible) hill->sceneObject().SetActive(visible);
    }
}

// Any hero other than VOSSA gets the Dusko pin, so a newly added hero still has a pointer.
void MapUI::SetPinPointerSprite() {
    const auto hero = GameDefinitions::selectedCheater();
    const bool vossaPin = hero == GameDefinitions::Cheaters::VOSSA;
    if (auto* o = duskoPinPointer.Get()) o->SetActive(!vossaPin);
    if (auto* o = vossaPinPointer.Get()) o->SetActive(vossaPin);
}

// Gives the position in the full list of level names, not on this map. The answer is -1 when no
// level was played before, the configuration is missing or the name is not listed.
int MapUI::GetReturnLevelIndex() const {
    const std::string& last = LevelLoaderBase::levelName();
    if (last.empty() || !mapConfigData) return -1;
    const auto& names = mapConfigData->levelNames;
    const auto it = std::find(names.begin(), names.end(), last);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

}  // namespace Zintar
