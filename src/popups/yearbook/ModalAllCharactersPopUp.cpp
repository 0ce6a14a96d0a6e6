/*
 * Shows the configured characters in two tabs, students and teachers, as a row of entries with a
 * detail panel for the selected one. Opening runs over several frames: a named update step sorts
 * the lists, starts the in animation a frame later and has the entries built after a short delay.
 * Building is staged too: rows are cloned first, filled at the end of that frame, and the first
 * character is selected one frame end later. The template row serves as the first row, so clearing
 * empties it but removes its clones. Closing clears the rows, then starts the out animation, whose
 * end signal closes the modal.
 */
#include "popups/yearbook/ModalAllCharactersPopUp.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "contracts/map/MapImagesHolder.h"
#include "data/records/AllCharactersProperty.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "popups/frame/PopupFrame.h"

namespace Zintar {

namespace {

// RemoveRows knows the template row by this name and keeps it. Clones get a number added, such as
// "item1", so the template object in the scene has to carry exactly this name.
constexpr const char* kTemplateRow = "item";

// A boolean text as the configuration writes it: "true" or "false" in any
// case, white space around; anything else reads as neither.
std::optional<bool> ParseBool(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    // Empty or all-white text is neither true nor false.
    if (begin == std::string::npos) return std::nullopt;
    // For " True " the first letter is at 1 and the last at 4, so 4 characters are taken and
    // "True" remains.
    std::string word = text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
    if (word == "true") return true;
    if (word == "false") return false;
    return std::nullopt;
}

// The property's value; absent when the row has no such property.
std::optional<std::string> PropertyOf(const std::vector<GenericPropertyData>& properties, const std::string& id) {
    for (const auto& property : properties)
        if (property.id == id) return property.value.value_or("");
    return std::nullopt;
}

int UnlockLevelOf(const std::vector<GenericPropertyData>& properties) {
    const auto text = PropertyOf(properties, "unlockAfterLevel");
    if (!text) return 0;
    // std::stoi throws for text without a leading number and for numbers out of range; both count
    // as level 0, like a missing property. Text after the number is ignored, so "12a" gives 12.
    try {
        return std::stoi(*text);
    } catch (const std::exception&) {
        return 0;
    }
}

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->text = value;
}

// Takes the child out of the hierarchy at once (its destruction is deferred
// to the frame's end) so that child counts and finds no longer meet it.
void Remove(engine::SceneObject& child) {
    child.transform().SetParent(nullptr);
    engine::Destroy(&child);
}

}  // namespace

// Takes over the scene links and the slide limits. The popup's other own fields, such as the
// services, the character lists and the update steps, start from their defaults in the clone. A
// new link has to be added here and in RemapReferences.
ModalAllCharactersPopUp::ModalAllCharactersPopUp(const ModalAllCharactersPopUp& other)
    : CopyableComponent(other),
      itemContainer(other.itemContainer),
      titleContainer(other.titleContainer),
      desriptionContainer(other.desriptionContainer),
      patronButton(other.patronButton),
      watcherButton(other.watcherButton),
      patronTitleEnable(other.patronTitleEnable),
      patronTitleDisable(other.patronTitleDisable),
      watcherTitleEnable(other.watcherTitleEnable),
      watcherTitleDisable(other.watcherTitleDisable),
      scrollGridPanel(other.scrollGridPanel),
      listOfItemsObj(other.listOfItemsObj),
      itemTamplate(other.itemTamplate),
      scrollView(other.scrollView),
      anim(other.anim),
      magicHairStyleSlideTopLimit(other.magicHairStyleSlideTopLimit),
      magicHairStyleSlideBottomLimit(other.magicHairStyleSlideBottomLimit) {}

void ModalAllCharactersPopUp::Inject(ioc::Injector& in) {
    BaseModalView::Inject(in);
    in.Into(patronConfigModel);
    in.Into(watcherConfigModel);
    in.Into(mapStateModel);
    in.Into(itemServices);
    in.IntoOptional(soundManager);
    in.IntoOptional(deltaDNAEventsService);
    in.Into(modalYearBookStarted);
    in.Into(modalYearBookOutFinished);
}

void ModalAllCharactersPopUp::RemapReferences(const engine::CloneMap& map) {
    BaseModalView::RemapReferences(map);
    for (auto* r : {&itemContainer, &patronTitleEnable, &patronTitleDisable, &watcherTitleEnable, &watcherTitleDisable,
                    &scrollGridPanel, &listOfItemsObj, &itemTamplate})
        map.Remap(*r);
    map.Remap(titleContainer);
    map.Remap(desriptionContainer);
    map.Remap(patronButton);
    map.Remap(watcherButton);
    map.Remap(scrollView);
    map.Remap(anim);
}

const engine::MessageTable* ModalAllCharactersPopUp::Messages() const {
    // Built once for all instances on top of the base view's table. The handlers are found by
    // these texts, so a renamed method still has to keep its text.
    static const engine::MessageTable table =
        engine::MessageTable(BaseModalView::Messages())
            .Add("OnClickTabStudents", &ModalAllCharactersPopUp::OnClickTabStudents)
            .Add("OnClickTabTeachers", &ModalAllCharactersPopUp::OnClickTabTeachers)
            .Add("OnClickClose", &ModalAllCharactersPopUp::OnClickClose);
    return &table;
}

// --- Life cycle ------------------------------------------------------------------

void ModalAllCharactersPopUp::AddListeners() {
    BaseModalView::AddListeners();
    modalYearBookStarted->AddListener(this, &ModalAllCharactersPopUp::OnModalYearBookStarted);
}

void ModalAllCharactersPopUp::OnStart() {
    BaseModalView::OnStart();
    // Keeps a repeated start from listening twice, and skips a popup whose signals are not
    // injected yet.
    if (frameListeners_ || !modalYearBookOutFinished) return;
    frameListeners_ = true;
    modalYearBookOutFinished->AddListener(this, &ModalAllCharactersPopUp::OnOutFinished);
}

void ModalAllCharactersPopUp::RemoveListeners() {
    BaseModalView::RemoveListeners();
    modalYearBookStarted->RemoveListener(this, &ModalAllCharactersPopUp::OnModalYearBookStarted);
    // The out signal is added in OnStart and not in AddListeners, so it is removed only when that
    // has happened.
    if (frameListeners_) {
        frameListeners_ = false;
        modalYearBookOutFinished->RemoveListener(this, &ModalAllCharactersPopUp::OnOutFinished);
    }
    RemoveRows();
}

void ModalAllCharactersPopUp::OnDisable() {
    BaseModalView::OnDisable();
    // A disabled popup keeps no entries; the next opening builds them anew.
    RemoveRows();
}

void ModalAllCharactersPopUp::OnUpdate() {
    // A copy: a step may add or remove steps.
    const auto steps = updater_;
    // The steps run from the copy, but each is looked up in the live list first. A step removed by
    // an earlier one is thus skipped in the same frame, and a step added now first runs in the
    // next frame.
    for (const auto& entry : steps)
        if (std::any_of(updater_.begin(), updater_.end(), [&](const Entry& e) { return e.name == entry.name; }))
            (this->*entry.step)();
    // Escape does what the close button does and also closes the modal at once, without waiting
    // for the out animation.
    if (PopupFrame::EscapeReleased()) {
        OnClickClose();
        CloseModalView();
    }
}

void ModalAllCharactersPopUp::AddStep(const char* name, Step step) {
    // The name identifies a step, so adding it again replaces it. Every tab change adds
    // "FakeElastic", yet it runs once per frame.
    RemoveStep(name);
    updater_.push_back({name, step});
}

void ModalAllCharactersPopUp::RemoveStep(const char* name) {
    std::erase_if(updater_, [name](const Entry& e) { return e.name == name; });
}

std::vector<std::string> ModalAllCharactersPopUp::UpdaterSteps() const {
    std::vector<std::string> names;
    for (const auto& e : updater_) names.push_back(e.name);
    return names;
}

// --- Opening ---------------------------------------------------------------------

void ModalAllCharactersPopUp::OnModalYearBookStarted() {
    if (engine::SceneManager::GetActiveScene().name() == "Corridor") itemServices->Init();
    // Makes the opening step below sort the lists again at each opening.
    openYearBook = false;
    ShowStudentsTab();
    AddStep("OpenYearBookInNextFrames", &ModalAllCharactersPopUp::OpenYearBookInNextFrames);
}

// Spreads the opening over two updates: the first run sorts the lists and returns, the second
// removes the step and starts the in animation. The entries follow 0.3 s later, so their loading
// does not fall on the frame that starts the animation.
void ModalAllCharactersPopUp::OpenYearBookInNextFrames() {
    if (!openYearBook) {
        SortListByLevelUnlock();
        openYearBook = true;
        return;
    }
    RemoveStep("OpenYearBookInNextFrames");
    PopupFrame::SetTrigger(*this, anim, PopupFrame::AnimationIn);
    StartCoroutine(AfterSeconds(engine::Ref<ModalAllCharactersPopUp>(this), 0.3f,
                                +[](ModalAllCharactersPopUp& s) { s.AddItemsInPanel(false); }));
}

// Rebuilds both lists from the configuration, drops the rows marked as not visible and orders the
// rest by unlock level. Levels 12, none and 5 end up as none, 5, 12, since a missing level counts
// as 0.
void ModalAllCharactersPopUp::SortListByLevelUnlock() {
    allStudents.clear();
    allTeachers.clear();
    for (const auto& row : watcherConfigModel->GetAllWatcherConfigs()) allTeachers.push_back(row);
    for (const auto& row : patronConfigModel->GetAllPatronConfigs()) allStudents.push_back(row.CloneRow());
    auto order = [](auto& list) {
        // Going from the end keeps the indexes still to be visited valid after an erase.
        for (std::size_t i = list.size(); i-- > 0;) {
            const auto visible = PropertyOf(list[i].properties, "visible");
            // Only a clear "false" drops a row here. Read asks for a clear "true", so a row with a
            // missing or unreadable value keeps its place in the list but gets no entry.
            if (visible && ParseBool(*visible) == false) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
        using Row = typename std::decay_t<decltype(list)>::value_type;
        // Pairing each row with its level reads the level once per row and not at every
        // comparison. The rows are moved out, so the list is cleared and refilled afterwards.
        std::vector<std::pair<int, Row>> pairs;
        for (auto& row : list) pairs.emplace_back(UnlockLevelOf(row.properties), std::move(row));
        // The order among equal levels is not defined.
        std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        list.clear();
        for (auto& pair : pairs) list.push_back(std::move(pair.second));
    };
    order(allTeachers);
    order(allStudents);
}

// --- Tabs ------------------------------------------------------------------------

void ModalAllCharactersPopUp::ShowStudentsTab() {
    // The button of the open tab cannot be pressed and shows its Disable title; the other tab is
    // the reverse. ShowTeachersTab mirrors this.
    if (auto* b = patronButton.Get()) b->interactable = false;
    Show(patronTitleDisable, true);
    Show(patronTitleEnable, false);
    if (auto* b = watcherButton.Get()) b->interactable = true;
    Show(watcherTitleDisable, false);
    Show(watcherTitleEnable, true);
}

void ModalAllCharactersPopUp::ShowTeachersTab() {
    if (auto* b = patronButton.Get()) b->interactable = true;
    Show(patronTitleDisable, false);
    Show(patronTitleEnable, true);
    if (auto* b = watcherButton.Get()) b->interactable = false;
    Show(watcherTitleDisable, true);
    Show(watcherTitleEnable, false);
}

void ModalAllCharactersPopUp::OnClickTabStudents() {
    Tap();
    // The tab state changes at once, while the rows fill at the end of the frame.
    ShowStudentsTab();
    AddItemsInPanel(false);
}

void ModalAllCharactersPopUp::OnClickTabTeachers() {
    Tap();
    ShowTeachersTab();
    AddItemsInPanel(true);
}

// --- Rows ------------------------------------------------------------------------

std::vector<ModalAllCharactersPopUp::Character> ModalAllCharactersPopUp::Characters(bool teachers) const {
    std::vector<Character> out;
    if (teachers)
        for (const auto& row : allTeachers) out.push_back(Of(row));
    else
        for (const auto& row : allStudents) out.push_back(Of(row));
    return out;
}

// Builds the rows of one tab. The work is split because the clones have to be made from an empty
// template row, and the selection needs the first row's finished entry.
void ModalAllCharactersPopUp::AddItemsInPanel(bool teachers) {
    itemTemp = itemTamplate;
    parentTemp = listOfItemsObj;
    if (auto* scroll = scrollView.Get()) scroll->horizontalNormalizedPosition = 0;
    // Has to come before the cloning: it detaches the template row's old entry at once, which
    // would otherwise be copied into each clone.
    ClearRows();
    if (deltaDNAEventsService) deltaDNAEventsService->YearbookEnteredEvent(teachers ? "Teachers" : "Students");
    // The limits FakeElastic keeps the panel's height between; the teachers' panel may slide up to
    // 1500, the students' to 1250.
    magicHairStyleSlideTopLimit = teachers ? 1500.0f : 1250.0f;
    magicHairStyleSlideBottomLimit = 630;
    // AfterRowsStarted runs two frame ends later and reads from here which list it belongs to.
    teachersShown_ = teachers;

    auto* templateRow = itemTemp.Get();
    auto* panel = parentTemp.Get();
    if (!templateRow || !panel) return;
    const auto characters = Characters(teachers);
    engine::Ref<ModalAllCharactersPopUp> self(this);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        engine::SceneObject* row = templateRow;
        // The first character uses the template row itself, so three characters need two clones,
        // "item1" and "item2".
        if (i > 0) {
            row = engine::Instantiate(*templateRow, &panel->transform());
            row->SetName(std::string(kTemplateRow) + std::to_string(i));
            row->transform().SetLocalScale(templateRow->transform().localScale());
            row->transform().SetPosition(templateRow->transform().position());
        }
        // The row is passed as a Ref because it may be gone when the coroutine resumes, for
        // example after another tab change.
        StartCoroutine(FillAtEndOfFrame(self, engine::Ref<engine::SceneObject>(row), characters[i]));
    }
    // The rows fill at the first frame end; waiting for the second makes sure the first entry
    // exists when it is selected.
    StartCoroutine(AtEndOfFrames(self, 2, +[](ModalAllCharactersPopUp& s) { s.AfterRowsStarted(); }));
}

void ModalAllCharactersPopUp::AfterRowsStarted() {
    const auto characters = Characters(teachersShown_);
    // The first character always sits in the template row, so that row is handed over as its
    // source. An empty list selects nothing.
    if (!characters.empty()) OnCharacterButtonClick(itemTemp.Get(), characters.front());
    // The height of 0 lies below the bottom limit, so FakeElastic lifts the panel to 630 in its
    // next run; x stays at -500.
    if (auto* panel = parentTemp.Get()) panel->transform().SetLocalPosition({-500, 0, 0});
    AddStep("FakeElastic", &ModalAllCharactersPopUp::FakeElastic);
}

// Holds the panel's height within the two limits and leaves x alone. On the teachers' tab a height
// of 1600 becomes 1500, while 900 is left as it is and nothing is written.
void ModalAllCharactersPopUp::FakeElastic() {
    auto* panel = parentTemp.Get();
    if (!panel) return;
    auto position = panel->transform().localPosition();
    if (position.y > magicHairStyleSlideTopLimit) position.y = magicHairStyleSlideTopLimit;
    else if (position.y < magicHairStyleSlideBottomLimit) position.y = magicHairStyleSlideBottomLimit;
    else return;
    panel->transform().SetLocalPosition(position);
}

// Collects what an entry needs from the character's assets and properties. Missing texts become
// empty, and if an asset id occurs twice the last one of the right type counts.
ModalAllCharactersPopUp::Reading ModalAllCharactersPopUp::Read(const Character& character) const {
    Reading r;
    for (const auto& asset : character.assets) {
        if (!asset.id) continue;
        const bool prefab = *asset.id == "prefabPath";
        const bool picture = *asset.id == "unlockImage" || *asset.id == "lockImage";
        if (!prefab && !picture) continue;
        const AssetType expected = prefab ? AssetType::Template : AssetType::Image;
        // An asset whose type does not fit its id is logged and skipped, so its field stays as it
        // was.
        if (asset.assetType != expected) {
            engine::Debug::LogError(std::string("Error no ") + (prefab ? "Prefab" : "Image"));
            continue;
        }
        const std::string value = asset.value.value_or("");
        if (prefab) r.prefabPath = value;
        else if (*asset.id == "unlockImage") r.unlockImage = value;
        else r.lockImage = value;
    }
    const auto& p = character.properties;
    r.unlockAfterLevel = UnlockLevelOf(p);
    const auto visible = PropertyOf(p, "visible");
    // Anything but a clear "true" counts as not visible, a missing property included.
    r.visible = visible && ParseBool(*visible) == true;
    r.unlockdescription = PropertyOf(p, "unlockdescription").value_or("");
    r.lockdescription = PropertyOf(p, "lockdescription").value_or("");
    r.yearbooknameunlocked = PropertyOf(p, "yearbooknameunlocked").value_or("");
    r.yearbooknamelocked = PropertyOf(p, "yearbooknamelocked").value_or("");
    return r;
}

bool ModalAllCharactersPopUp::Unlocked(const Reading& reading) const {
    // Whether a character is unlocked depends on the map's finished pin animation for its level,
    // not on the level number alone.
    return mapStateModel->IsFinishedPinAnimation(reading.unlockAfterLevel);
}

// Puts the character's own template into the row and fills its texts, pictures and button. A
// character that is not visible, has no template path or whose template does not load leaves the
// row without an entry.
void ModalAllCharactersPopUp::FillContainer(engine::SceneObject* row, const Character& character) {
    if (!row) return;
    const Reading r = Read(character);
    if (!r.visible) return;
    // Remove detaches the child at once and shortens the list, so the loop runs from the end.
    for (int i = row->transform().childCount(); i-- > 0;) Remove(row->transform().GetChild(i)->sceneObject());
    if (r.prefabPath.empty()) return;
    auto* original = engine::ResourceFiles::LoadTemplate(r.prefabPath);
    if (!original) return;
    auto* entryObject = engine::Instantiate(*original, &row->transform());
    entryObject->SetActive(true);
    entryObject->transform().SetLocalPosition(engine::Vector3::zero());
    entryObject->transform().SetLocalScale(row->transform().localScale());
    auto* entry = entryObject->GetComponent<AllCharactersProperty>();
    if (!entry) return;
    entry->unlockDesription = r.unlockdescription;
    entry->lockDesription = r.lockdescription;
    entry->unlockAfterLevel = std::to_string(r.unlockAfterLevel);
    entry->yearbooknamelocked = r.yearbooknamelocked;
    entry->yearbooknameunlocked = r.yearbooknameunlocked;
    entry->visible = true;
    // The holders' names do not match the pictures: IconImgHolder takes the unlock picture and
    // shows when unlocked, UnlockImgHolder takes the lock picture and shows when locked.
    if (!r.unlockImage.empty()) itemServices->SetImageOnItemHolder(entry->IconImgHolder.Get(), r.unlockImage);
    if (!r.lockImage.empty()) itemServices->SetImageOnItemHolder(entry->UnlockImgHolder.Get(), r.lockImage);
    const bool unlocked = Unlocked(r);
    Show(entry->IconImgHolder, unlocked);
    Show(entry->UnlockImgHolder, !unlocked);
    if (auto* button = entryObject->GetComponentInChildren<engine::Button>(true)) {
        engine::Ref<ModalAllCharactersPopUp> self(this);
        engine::Ref<engine::SceneObject> rowRef(row);
        // The listener keeps its own copy of the character and Refs to popup and row, because it
        // is called long after this method's arguments are gone.
        button->onClick.AddListener([self, rowRef, character] {
            if (auto* s = self.Get()) s->OnCharacterButtonClick(rowRef.Get(), character);
        });
    }
}

void ModalAllCharactersPopUp::OnCharacterButtonClick(engine::SceneObject* row, const Character& character) {
    SetSelectedCharacterContainer(row, character);
}

// Replaces the detail panel's content with a copy of the row's entry and sets the title and
// description for the locked or unlocked state. For a character that is not visible the panel is
// emptied and the texts stay.
void ModalAllCharactersPopUp::SetSelectedCharacterContainer(engine::SceneObject* row, const Character& character) {
    auto* container = itemContainer.Get();
    if (!container) return;
    for (int i = container->transform().childCount(); i-- > 0;) Remove(container->transform().GetChild(i)->sceneObject());
    const Reading r = Read(character);
    if (!r.visible) return;
    if (row && row->transform().childCount() > 0) {
        auto& entry = row->transform().GetChild(0)->sceneObject();
        auto* copy = engine::Instantiate(entry, &container->transform());
        // The entry in the list carries the row's scale; in the detail panel the copy is shown at
        // full size.
        copy->transform().SetLocalScale(engine::Vector3::one());
        if (auto* rect = copy->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({0, 0});
    }
    const bool unlocked = Unlocked(r);
    SetText(titleContainer, unlocked ? r.yearbooknameunlocked : r.yearbooknamelocked);
    SetText(desriptionContainer, unlocked ? r.unlockdescription : r.lockdescription);
}

void ModalAllCharactersPopUp::ClearRows() {
    // The pictures are found through the entries, so they have to be handed back before the
    // entries are removed.
    GiveBackImages();
    RemoveRows();
}

void ModalAllCharactersPopUp::GiveBackImages() {
    auto* panel = listOfItemsObj.Get();
    auto* images = itemServices ? itemServices->mapImagesHolder.Get() : nullptr;
    if (!panel || !images) return;
    for (int i = panel->transform().childCount(); i-- > 0;) {
        auto& row = panel->transform().GetChild(i)->sceneObject();
        // A row that was never filled has no entry and so no pictures to hand back.
        if (row.transform().childCount() == 0) continue;
        auto* entry = row.transform().GetChild(0)->sceneObject().GetComponent<AllCharactersProperty>();
        if (!entry) continue;
        images->ReturnImageFromHolderToReturnPoint(entry->IconImgHolder.Get());
        images->ReturnImageFromHolderToReturnPoint(entry->UnlockImgHolder.Get());
    }
}

void ModalAllCharactersPopUp::RemoveRows() {
    auto* panel = listOfItemsObj.Get();
    if (!panel) return;
    for (int i = panel->transform().childCount(); i-- > 0;) {
        auto& row = panel->transform().GetChild(i)->sceneObject();
        // Clones are removed whole; the template row stays and loses only its entry, ready to be
        // the first row of the next build.
        if (row.name() != kTemplateRow) Remove(row);
        else if (row.transform().childCount() > 0) Remove(row.transform().GetChild(0)->sceneObject());
    }
}

// --- Closing ---------------------------------------------------------------------

void ModalAllCharactersPopUp::OnClickClose() {
    CloseSound();
    ClearRows();
    // Waiting two frame ends lets the deferred destruction of the rows finish before the out
    // animation starts.
    StartCoroutine(AtEndOfFrames(engine::Ref<ModalAllCharactersPopUp>(this), 2, +[](ModalAllCharactersPopUp& s) {
        PopupFrame::SetTrigger(s, s.anim, PopupFrame::AnimationOut);
    }));
}

void ModalAllCharactersPopUp::OnOutFinished() {
    // The limits are no longer enforced once the popup is out; the next build adds the step again.
    RemoveStep("FakeElastic");
    // Escape may have closed the modal already, so it is closed only if still open.
    if (auto* modal = ModalView(); modal && modal->IsOpen()) CloseModalView();
}

void ModalAllCharactersPopUp::Tap() { PopupFrame::PlayTap(soundManager.get()); }
void ModalAllCharactersPopUp::CloseSound() { PopupFrame::PlayClose(soundManager.get()); }

// --- Routines --------------------------------------------------------------------

engine::Routine ModalAllCharactersPopUp::AtEndOfFrames(engine::Ref<ModalAllCharactersPopUp> self, int frames,
                                                       Action then) {
    for (int i = 0; i < frames; ++i) co_yield engine::WaitForEndOfFrame{};
    // The popup can be destroyed during the wait, so the Ref is asked again before the action
    // runs.
    if (auto* s = self.Get()) then(*s);
}

engine::Routine ModalAllCharactersPopUp::FillAtEndOfFrame(engine::Ref<ModalAllCharactersPopUp> self,
                                                          engine::Ref<engine::SceneObject> row, Character character) {
    // The parameters are taken by value because the coroutine goes on after the loop that started
    // it has ended.
    co_yield engine::WaitForEndOfFrame{};
    if (auto* s = self.Get())
        if (auto* r = row.Get()) s->FillContainer(r, character);
}

engine::Routine ModalAllCharactersPopUp::AfterSeconds(engine::Ref<ModalAllCharactersPopUp> self, float seconds,
                                                      Action then) {
    co_yield engine::WaitForSeconds{seconds};
    if (auto* s = self.Get()) then(*s);
}

}  // namespace Zintar
