// The level scene's small components: the animation-event relay, the sorting
// by height, the back button and the pictures holder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../../data/models/ModelFixture.h"
#include "contracts/levelflow/LevelImagesHolder.h"
#include "contracts/levelflow/LevelLoader.h"
#include "levelflow/scene/LevelNativeBackHandler.h"
#include "levelflow/scene/LevelUIAnimEvents.h"
#include "levelflow/scene/zOrderController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"

namespace Zintar::testing {
namespace {

// ---- animation-event relay -------------------------------------------------

class RelayTest : public ::testing::Test {
protected:
    // The object stays inactive while the relay gets its flags and signals and is switched on
    // last, so the relay never becomes active with its fields half set.
    void SetUp() override {
        auto* go = engine::SceneObject::Create("Banner");
        go->SetActive(false);
        relay = go->AddComponent<LevelUIAnimEvents>();
        // With both context flags off, the relay works with the signals wired by hand below
        // instead of asking for a running context.
        relay->requiresContext = false;
        relay->autoRegisterWithContext = false;
        Wire(relay->objectiveSlideInFinished, "ObjectiveSlideInFinished");
        Wire(relay->briefingFinished, "BriefingFinished");
        Wire(relay->endScreenAnimationInFinished, "EndScreenAnimationInFinished");
        Wire(relay->endScreenAnimationOutFinished, "EndScreenAnimationOutFinished");
        Wire(relay->reviveAnimationInFinished, "ReviveAnimationInFinished");
        Wire(relay->reviveAnimationOutFinished, "ReviveAnimationOutFinished");
        Wire(relay->pausePanelAnimationInFinished, "PausePanelAnimationInFinished");
        Wire(relay->pausePanelAnimationOutFinished, "PausePanelAnimationOutFinished");
        Wire(relay->storyIntroAnimationInFinished, "StoryIntroAnimationInFinished");
        Wire(relay->storyIntroAnimationOutFinished, "StoryIntroAnimationOutFinished");
        // The recorded name is the string given here, not the field's name. The table in the test
        // compares against this string, so the two must change together.
        Wire(relay->mysteryBoxRewardInFinished, "ModalMysteryBoxRewardInFinished");
        Wire(relay->mysteryBoxRewardOutFinished, "ModalMysteryBoxRewardOutFinished");
        Wire(relay->mysteryBoxPrizeListInFinished, "ModalMysteryBoxPrizeListInFinished");
        Wire(relay->mysteryBoxPrizeListOutFinished, "ModalMysteryBoxPrizeListOutFinished");
        Wire(relay->tutorialLevelAnimInFinised, "TutorialLevelAnimInFinised");
        Wire(relay->tutorialLevelAnimOutFinised, "TutorialLevelAnimOutFinised");
        Wire(relay->prelevelBoosterAnimationInFinished, "PrelevelBoosterAnimationInFinished");
        Wire(relay->prelevelBoosterAnimationOutFinished, "PrelevelBoosterAnimationOutFinished");
        Wire(relay->outOfLivesPopupAnimationOutFinished, "OutOfLivesPopupAnimationOutFinished");
        go->SetActive(true);
    }
    // S is deduced from the field, so each field gets a fresh signal of its own type. The name is
    // captured by copy because the listener outlives this call.
    template <class S>
    void Wire(std::shared_ptr<S>& signal, std::string name) {
        signal = std::make_shared<S>();
        signal->AddListener([this, name] { heard.push_back(name); });
    }

    LevelUIAnimEvents* relay = nullptr;
    // Names in order of dispatch, repeats kept, so a signal raised twice shows up as two entries.
    std::vector<std::string> heard;
};

TEST_F(RelayTest, EachAnimationEventNameDispatchesItsOwnSignalOnce) {
    // Each row pairs the message an animation clip sends with the name recorded in SetUp; the 19
    // rows match the 19 wired signals one to one. The spelling is part of the lookup, "Finised"
    // included. The end of the objective message's slide-out is what ends the briefing.
    const std::vector<std::pair<const char*, const char*>> table = {
        {"AnimEventObjectiveMsgSlideInFinished", "ObjectiveSlideInFinished"},
        {"AnimEventObjectiveMsgSlideOutFinished", "BriefingFinished"},
        {"AnimEventEndScreenSlideInFinished", "EndScreenAnimationInFinished"},
        {"AnimEventEndScreenAnimationOutFinished", "EndScreenAnimationOutFinished"},
        {"AnimEventReviveAnimationInFinished", "ReviveAnimationInFinished"},
        {"AnimEventReviveAnimationOutFinished", "ReviveAnimationOutFinished"},
        {"AnimEventPausePanelAnimationInFinished", "PausePanelAnimationInFinished"},
        {"AnimEventPausePanelAnimationOutFinished", "PausePanelAnimationOutFinished"},
        {"AnimEventStoryIntroAnimationInFinished", "StoryIntroAnimationInFinished"},
        {"AnimEventStoryIntroAnimationOutFinished", "StoryIntroAnimationOutFinished"},
        {"AnimEventMysteryBoxRewardViewAnimationInFinished", "ModalMysteryBoxRewardInFinished"},
        {"AnimEventMysteryBoxRewardViewAnimationOutFinished", "ModalMysteryBoxRewardOutFinished"},
        {"AnimEventMysteryBoxPrizeListViewAnimationInFinished", "ModalMysteryBoxPrizeListInFinished"},
        {"AnimEventMysteryBoxPrizeListViewAnimationOutFinished", "ModalMysteryBoxPrizeListOutFinished"},
        {"AnimEventTutorialLevelAnimInFinised", "TutorialLevelAnimInFinised"},
        {"AnimEventTutorialLevelAnimOutFinised", "TutorialLevelAnimOutFinised"},
        {"AnimEventPreLevelBoosterAnimInFinised", "PrelevelBoosterAnimationInFinished"},
        {"AnimEventPreLevelBoosterAnimOutFinised", "PrelevelBoosterAnimationOutFinished"},
        {"AnimEventOutOfLivesAnimationOutFinished", "OutOfLivesPopupAnimationOutFinished"},
    };
    for (const auto& [event, signal] : table) {
        // Without this, the signals of earlier rows would still be in the log and the comparison
        // with a single name would fail.
        heard.clear();
        relay->sceneObject().SendMessage(event);  // as an animation clip calls it
        // Comparing the whole log catches a missing signal, a wrong one, a second dispatch and an
        // extra signal from another field in one check.
        EXPECT_EQ(heard, std::vector<std::string>{signal}) << event;
    }
}

// ---- sorting by height -----------------------------------------------------

TEST(zOrderControllerDigits, LeadingDigitsOfTheHeightPaddedToThreeDigits) {
    struct Case {
        float height;
        int order;
    };
    // The order follows the leading digits, not the size: 1.5 and 15 both give -150, 0.7 and 7
    // both give -700, and 3.14159 keeps only 314. Zero stays 0, a negative height gives a positive
    // order without padding (-1.5 gives 15), and infinity and NaN fall back to 0.
    const std::vector<Case> cases = {
        {1.5f, -150}, {15.0f, -150}, {0.7f, -700}, {7.0f, -700}, {2.25f, -225},
        {3.14159f, -314}, {123.0f, -123}, {0.0f, 0}, {-1.5f, 15}, {INFINITY, 0}, {NAN, 0},
    };
    // The minus sign mirrors what the component puts on the renderer: a height of 1.5 has the
    // digits 150 and the order -150.
    for (const auto& c : cases)
        EXPECT_EQ(-zOrderController::TrailZeros(zOrderController::FloatToInt(c.height), 100), c.order) << c.height;
    EXPECT_EQ(zOrderController::FloatToInt(10.25f), 102) << "102.5 is past 100: rounded, half to even";
    EXPECT_EQ(zOrderController::FloatToInt(99.5f), 995) << "at 100 or below it still multiplies";
    // This line and the next pin half-to-even together: rounding halves up would give 101 here,
    // and cutting off the fraction would give 101 for 101.5.
    EXPECT_EQ(zOrderController::FloatToInt(100.5f), 100) << "past 100 a half rounds to even";
    EXPECT_EQ(zOrderController::FloatToInt(101.5f), 102);
    // 1e12 is far above the largest int, and converting such a float directly is undefined in C++,
    // so the result has to be clamped.
    EXPECT_EQ(zOrderController::FloatToInt(1e12f), std::numeric_limits<int>::max()) << "saturates";
}

TEST(zOrderControllerFrames, TheRendererFollowsTheHeightEachFrameAndASpritelessObjectIsLeftAlone) {
    auto* go = engine::SceneObject::Create("Patron");
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    go->AddComponent<zOrderController>();
    // No expectation names this object. It has the controller but no renderer, and it takes part
    // in both ticks below, which must get through without one.
    auto* bare = engine::SceneObject::Create("Bare");
    bare->AddComponent<zOrderController>();
    bare->transform().SetPosition({0, 2.5f, 0});

    go->transform().SetPosition({3, 1.5f, 0});
    engine::Engine::Instance().Tick(1.0f / 60);
    EXPECT_EQ(renderer->sortingOrder, -150);
    // Only the height changes, x stays 3. The new order after one more tick shows that it is
    // worked out again each frame and not just at the start.
    go->transform().SetPosition({3, 0.7f, 0});
    engine::Engine::Instance().Tick(1.0f / 60);
    EXPECT_EQ(renderer->sortingOrder, -700);
}

// ---- back button -----------------------------------------------------------

class RecordingBackButtonService final : public IBackButtonService {
public:
    void AddListener(IBackButtonListener* listener) override { listeners.push_back(listener); }
    // Removes every entry for the listener and does nothing if it was not registered.
    void RemoveListener(IBackButtonListener* listener) override {
        listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
    }
    void DefaultBackButtonAction() override {}
    std::shared_ptr<ITask> GetInitializer(IServiceResolver&) override { return nullptr; }
    // Plain pointers without ownership, in order of registration. A handler that registered twice
    // would appear twice.
    std::vector<IBackButtonListener*> listeners;
};

// Puts the handler between a recording service and two recorded signals, over real level and map
// models on the fixture's database, so the choice between quit and pause comes from stored
// progress.
class BackHandlerTest : public ::zintar::testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Existing map rows go first, so the map saved next, with level "1" at its head, is the
        // one the models load.
        Sql(Local(), "DELETE FROM map_config");
        ASSERT_TRUE(db->SaveConfig("map_config", "Default", R"({"id":"Default","levelNames":["1","2","3"]})"));
        // The order matters: the map state takes the general, level and map config models in its
        // constructor, so each is built and initialised before it.
        auto general = std::make_shared<GeneralParameterConfigModel>(db, configsSignal);
        general->Init();
        levels = std::make_shared<LevelStateModel>(db, sharedSignal);
        levels->Init();
        auto maps = std::make_shared<MapConfigModel>(db, configsSignal);
        maps->Init();
        mapState = std::make_shared<MapStateModel>(db, statesSignal, general, levels, maps);
        mapState->Init();
        // The handler is given these same signal objects below, so whichever one it dispatches
        // lands in the log.
        pause->AddListener([this] { heard.push_back("pause"); });
        quit->AddListener([this] { heard.push_back("quit"); });

        auto* go = engine::SceneObject::Create("LevelNativeBackHandler");
        go->SetActive(false);
        handler = go->AddComponent<LevelNativeBackHandler>();
        handler->requiresContext = false;
        handler->autoRegisterWithContext = false;
        handler->backButtonService = service;
        handler->pausePanelModalOpen = pause;
        handler->quitAppModalOpen = quit;
        handler->mapStateModel = mapState;
        go->SetActive(true);
        engine::Engine::Instance().Tick(1.0f / 60);  // start: it registers
    }
    void TearDown() override {
        // The level name is static and outlives the fixture; left set, it would leak into the next
        // test.
        LevelLoaderBase::levelName().clear();
        ModelTest::TearDown();
    }
    // Works on a copy of the level's row and stores it back. It appends a stars entry without
    // looking for an earlier one, so call it once per level.
    void Stars(const std::string& level, int stars) {
        auto row = levels->GetLevel(level);
        row.progress.push_back(GameElementData::CreateState("LEVEL_STARS", stars));
        ASSERT_TRUE(levels->SetLevel(row));
    }

    std::shared_ptr<RecordingBackButtonService> service = std::make_shared<RecordingBackButtonService>();
    std::shared_ptr<PausePanelModalOpen> pause = std::make_shared<PausePanelModalOpen>();
    std::shared_ptr<QuitAppModalOpen> quit = std::make_shared<QuitAppModalOpen>();
    std::shared_ptr<LevelStateModel> levels;
    std::shared_ptr<MapStateModel> mapState;
    // Owned by its scene object; it must not be used once that object has been destroyed.
    LevelNativeBackHandler* handler = nullptr;
    std::vector<std::string> heard;
};

// Quit needs both conditions, level "1" and no finished level. The second case changes only the
// level and the third only the progress, and each alone turns the answer to pause.
TEST_F(BackHandlerTest, InTheFirstLevelOfANewPlayerBackOffersToQuitOtherwiseItPauses) {
    // Exactly one entry: the tick in SetUp registered the handler, and only once.
    ASSERT_EQ(service->listeners, std::vector<IBackButtonListener*>{handler});
    LevelLoaderBase::levelName() = "1";
    EXPECT_TRUE(handler->HandleBackButtonPress());
    EXPECT_EQ(heard, std::vector<std::string>{"quit"});

    heard.clear();
    LevelLoaderBase::levelName() = "2";
    EXPECT_TRUE(handler->HandleBackButtonPress());
    EXPECT_EQ(heard, std::vector<std::string>{"pause"}) << "another level of a new player";

    heard.clear();
    // Nothing is initialised again after this. The handler sees the star because its map state was
    // built over this same level model.
    Stars("1", 1);
    LevelLoaderBase::levelName() = "1";
    EXPECT_TRUE(handler->HandleBackButtonPress());
    EXPECT_EQ(heard, std::vector<std::string>{"pause"}) << "level 1 replayed after finishing a level";
}

TEST_F(BackHandlerTest, DestroyingTheHandlerTakesItOffTheService) {
    engine::Destroy(&handler->sceneObject());
    // The check waits a frame, as the destruction need not be complete when Destroy returns. A
    // handler left in the list would be a dangling pointer for the service.
    engine::Engine::Instance().Tick(1.0f / 60);
    EXPECT_TRUE(service->listeners.empty());
}

// ---- pictures holder -------------------------------------------------------

TEST(LevelImagesHolderTest, ListsItsPicturesAtStartFindsThemAndTakesThemBack) {
    auto* root = engine::SceneObject::Create("LevelImagesHolder");
    auto* holder = root->AddComponent<LevelImagesHolder>();
    // A child of the holder without an Image, so it is not counted among the pictures: the list
    // below has two entries, not three.
    auto* point = engine::SceneObject::Create("ReturnPoint");
    point->transform().SetParent(&root->transform());
    point->transform().SetLocalPosition({4, 5, 0});
    holder->returnPoint = point;
    // The object's name and its sprite's name differ on purpose, so that the two lookups cannot be
    // mistaken for each other.
    auto picture = [&](const char* name, const char* spriteName, bool active) {
        auto* go = engine::SceneObject::Create(name);
        go->transform().SetParent(&root->transform());
        go->AddComponent<engine::Image>()->sprite = std::make_shared<engine::Sprite>(spriteName, nullptr);
        go->SetActive(active);
        return go;
    };
    auto* pizza = picture("Pizza", "pizza_icon", true);
    picture("Hat", "hat_icon", false);
    // The holder fills its list at start, which this tick runs, so the pictures have to exist
    // before it.
    engine::Engine::Instance().Tick(1.0f / 60);

    ASSERT_EQ(holder->levelImages.size(), 2u) << "inactive pictures are listed too";
    // The list follows the order in which the children were added: Pizza at 0, Hat at 1.
    EXPECT_EQ(holder->FindShopImageByName("Hat"), holder->levelImages[1].Get());
    EXPECT_EQ(holder->FindShopImageBySpriteName("pizza_icon"), pizza->GetComponent<engine::Image>());
    EXPECT_EQ(holder->FindShopImageBySpriteName("Pizza"), nullptr) << "the object name is not the sprite name";

    auto* popupHolder = engine::SceneObject::Create("PopupItemHolder");
    holder->ReturnImageFromHolderToReturnPoint(popupHolder);  // empty: nothing happens
    pizza->transform().SetParent(&popupHolder->transform());
    // Moved to zero first, so the 4 and 5 checked below can only come from the return point.
    pizza->transform().SetLocalPosition({0, 0, 0});
    holder->ReturnImageFromHolderToReturnPoint(popupHolder);
    EXPECT_EQ(&pizza->transform().parent()->sceneObject(), root);
    EXPECT_EQ(pizza->transform().localPosition().x, 4);
    EXPECT_EQ(pizza->transform().localPosition().y, 5);
    EXPECT_EQ(popupHolder->transform().childCount(), 0);
    // A null holder must be accepted as quietly as an empty one; getting past this call is the
    // check.
    holder->ReturnImageFromHolderToReturnPoint(nullptr);
}

}  // namespace
}  // namespace Zintar::testing
