#pragma once
// The yearbook: the game's characters on two tabs, the students (patron
// rows) and the teachers (watcher rows), each list in ascending order of the
// level after which the character unlocks. A character shows its unlocked
// picture, name and description once the map has finished the pin animation
// of that level, the locked ones before; a tap shows it in the large
// container.
//
// Rules:
// - The lists are rebuilt from the configuration at every opening (clones,
//   rows whose "visible" reads false left out); a row without a true
//   "visible" keeps its place but gets no entry.
// - Building a tab gives the pictures of the old entries back to the map's
//   image holder, removes every row but the template row (which loses its
//   entry), then makes one row per character and fills each at the end of
//   the frame; two frames later the first character is shown.
// - Opening: rows 0.3 s of game time after "AnimationIn", which follows the
//   start by two frames. Closing: rows cleared at once, "AnimationOut" two
//   frames later, the view closed when the out animation ends. Escape closes
//   at once; the back button is the base's (close the view).
// - Every tab build is reported with the tab's name ("Students", "Teachers").
#include <memory>
#include <string>
#include <vector>

#include "analytics/catalogue/DeltaDNAEventsService.h"
#include "contracts/popups/ShopSignals.h"
#include "data/util/GenericPropertyData.h"
#include "economy/items/ItemServices.h"
#include "economy/levels/MapStateModel.h"
#include "gameplay/config/PatronConfigModel.h"
#include "gameplay/config/WatcherConfigModel.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Button.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/Vector3.h"
#include "presentation/assets/AssetData.h"
#include "presentation/modals/BaseModalView.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

class ModalAllCharactersPopUp final : public engine::CopyableComponent<ModalAllCharactersPopUp, BaseModalView> {
public:
    // What the popup reads of a patron or watcher row.
    struct Character {
        std::vector<AssetData> assets;
        std::vector<GenericPropertyData> properties;
    };

    // --- Scene parts (set in the resource) ---------------------------------
    engine::Ref<engine::SceneObject> itemContainer;
    engine::Ref<engine::Text> titleContainer, desriptionContainer;
    engine::Ref<engine::Button> patronButton, watcherButton;
    engine::Ref<engine::SceneObject> patronTitleEnable, patronTitleDisable, watcherTitleEnable, watcherTitleDisable;
    engine::Ref<engine::SceneObject> scrollGridPanel;
    engine::Ref<engine::SceneObject> listOfItemsObj;  // the row panel
    engine::Ref<engine::SceneObject> itemTamplate;    // the template row "item", the panel's first child
    engine::Ref<engine::ScrollRect> scrollView;
    engine::Ref<engine::Animator> anim;  // the popup object's when not set

    // --- Injected -----------------------------------------------------------
    std::shared_ptr<PatronConfigModel> patronConfigModel;
    std::shared_ptr<WatcherConfigModel> watcherConfigModel;
    std::shared_ptr<MapStateModel> mapStateModel;
    std::shared_ptr<ItemServices> itemServices;
    std::shared_ptr<SoundManager> soundManager;                    // optional
    std::shared_ptr<DeltaDNAEventsService> deltaDNAEventsService;  // optional
    std::shared_ptr<ModalYearBookStarted> modalYearBookStarted;
    std::shared_ptr<ModalYearBookOutFinished> modalYearBookOutFinished;

    // --- State --------------------------------------------------------------
    engine::Ref<engine::SceneObject> itemTemp, parentTemp;
    std::vector<PatronConfigData> allStudents;
    std::vector<WatcherConfigData> allTeachers;
    bool openYearBook = false;  // the opening's latch: set on its first frame
    engine::Vector3 locPosTmp_{};
    float magicHairStyleSlideTopLimit = 1350;
    float magicHairStyleSlideBottomLimit = 600;

    ModalAllCharactersPopUp() = default;
    ModalAllCharactersPopUp(const ModalAllCharactersPopUp& other);

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnModalYearBookStarted();
    void OnClickTabStudents();
    void OnClickTabTeachers();
    void OnClickClose();
    // Shows the character in the large container (the row's entry copied).
    void OnCharacterButtonClick(engine::SceneObject* row, const Character& character);

    // The lists, cloned from the configuration and ordered by unlock level.
    void SortListByLevelUnlock();
    // Builds the rows of one tab's list.
    void AddItemsInPanel(bool teachers);
    // Gives back the pictures of the filled rows, then removes every row but the template's.
    void ClearRows();

    // The per-frame steps now registered, in order.
    std::vector<std::string> UpdaterSteps() const;

    static Character Of(const PatronConfigData& row) { return {row.assets, row.properties}; }
    static Character Of(const WatcherConfigData& row) { return {row.assets, row.properties}; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    using Step = void (ModalAllCharactersPopUp::*)();
    struct Entry {
        std::string name;
        Step step;
    };
    // The texts and pictures of a character's row as read from its assets and properties.
    struct Reading {
        std::string prefabPath, unlockImage, lockImage;
        int unlockAfterLevel = 0;
        bool visible = false;
        std::string unlockdescription, lockdescription, yearbooknameunlocked, yearbooknamelocked;
    };
    void AddStep(const char* name, Step step);
    void RemoveStep(const char* name);
    void OpenYearBookInNextFrames();
    void FakeElastic();
    void ShowStudentsTab();
    void ShowTeachersTab();
    void AfterRowsStarted();
    void FillContainer(engine::SceneObject* row, const Character& character);
    void SetSelectedCharacterContainer(engine::SceneObject* row, const Character& character);
    Reading Read(const Character& character) const;
    bool Unlocked(const Reading& reading) const;
    void GiveBackImages();
    void RemoveRows();
    void OnOutFinished();
    void Tap();
    void CloseSound();
    std::vector<Character> Characters(bool teachers) const;

    using Action = void (*)(ModalAllCharactersPopUp&);
    static engine::Routine AtEndOfFrames(engine::Ref<ModalAllCharactersPopUp> self, int frames, Action then);
    static engine::Routine FillAtEndOfFrame(engine::Ref<ModalAllCharactersPopUp> self,
                                            engine::Ref<engine::SceneObject> row, Character character);
    static engine::Routine AfterSeconds(engine::Ref<ModalAllCharactersPopUp> self, float seconds, Action then);

    std::vector<Entry> updater_;
    bool frameListeners_ = false;
    // The list whose rows were built last, for the first character shown.
    bool teachersShown_ = false;
};

}  // namespace Zintar
