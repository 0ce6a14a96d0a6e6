// The pre-level popup in a started game (full binding tables over a real game
// database): what it shows for the level at a station's index, its heights by
// objective and social preference, and the play and close roads with the
// match and the level scene they lead to, driven by its relay signals.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "../../kernel/ioc/IocFixture.h"
#include "contracts/gameplay/GameDefinitions.h"
#include "economy/levels/LevelStateModel.h"
#include "levelflow/match/MatchStateModel.h"
#include "levelflow/prelevel/ModalPopupPreLevel.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Input.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "presentation/modals/AppModalView.h"

namespace Zintar::testing {
namespace {

using Mode = GameDefinitions::GameModes;

// Runs the popup against the started game's own bindings and models, while its object and widgets
// are built by hand. The map's part is played by Open and the animation relay's part by the two
// finished signals, so each test decides when a slide ends and can look at the state before and
// after it.
class PreLevelTest : public IocTest {
protected:
    void SetUp() override {
        IocTest::SetUp();
        // An empty scene under the level scene's name gives play something to load. The tests
        // recognise the load by the active scene's name.
        engine::SceneManager::AddScene("Game", [] {});
        RunStartUp();
        // A fatal assertion inside a helper only returns from that helper, so SetUp has to check
        // for it and stop before building on a game that did not start.
        ASSERT_FALSE(HasFatalFailure());
        GameDefinitions::AddObjectives();
        // Each sprite is a separate object, though they share a name. The tests compare pointers,
        // so a wrong choice of sprite shows.
        for (auto* sprite : {&on, &off, &basic, &anger, &riot, &male, &female})
            *sprite = std::make_shared<engine::Sprite>("sprite", nullptr);
        MakePopup();
    }
    void TearDown() override {
        // The social preference set by one test would otherwise outlive it and change the popup
        // height that another expects.
        engine::PlayerPrefs::DeleteAll();
        IocTest::TearDown();
    }
    void Config(const std::string& table, const std::string& id, const std::string& json) {
        Sql(Local(), "DELETE FROM " + table + " WHERE " + table + "_id = '" + id + "'");
        Sql(Local(), "INSERT INTO " + table + " (" + table + "_id, " + table + "_data) VALUES ('" + id + "', '" + json + "')");
    }
    template <class C>
    C* On(engine::SceneObject& parent, const std::string& name) {
        auto* o = engine::SceneObject::Create(name);
        o->transform().SetParent(&parent.transform(), false);
        return o->AddComponent<C>();
    }
    engine::SceneObject* Under(engine::SceneObject& parent, const std::string& name) {
        auto* o = engine::SceneObject::Create(name);
        o->transform().SetParent(&parent.transform(), false);
        return o;
    }
    // The object is built inactive and switched on only when its widgets are wired, so the popup
    // never runs with half its fields set. The frame at the end lets it start before a test opens
    // it.
    void MakePopup() {
        object = engine::SceneObject::Create("PreLevelPopup");
        object->SetActive(false);
        object->AddComponent<engine::RectTransform>();
        object->AddComponent<AppModalView>();
        object->AddComponent<engine::Animator>();
        popup = object->AddComponent<ModalPopupPreLevel>();
        popup->title = On<engine::Text>(*object, "Title");
        popup->gradeText = On<engine::Text>(*object, "Grade");
        popup->redCircleGrade = Under(*object, "RedCircle");
        popup->star1 = On<engine::Image>(*object, "Star1");
        popup->star2 = On<engine::Image>(*object, "Star2");
        popup->star3 = On<engine::Image>(*object, "Star3");
        popup->lights = On<engine::Image>(*object, "Lights");
        popup->starOn = on;
        popup->starOff = off;
        // The goal texts share this parent, and its height is what GoalHeight reads.
        auto* goalArea = Under(*object, "GoalArea");
        goalArea->AddComponent<engine::RectTransform>();
        popup->goalScore = On<engine::Text>(*goalArea, "Goal");
        popup->goalScorePrefix = On<engine::Text>(*goalArea, "Prefix");
        // Text and icon of the objective hang under one row, and RowShown looks at the row, not at
        // the text. Moving either out of it would break that check.
        auto* row = Under(*object, "ObjectiveRow");
        popup->objective1Text = On<engine::Text>(*row, "Objective");
        popup->objective1Image = On<engine::Image>(*row, "ObjectiveIcon");
        popup->modeBasicSprite = basic;
        popup->modeAngerManagmentSprite = anger;
        popup->modeRiotSprite = riot;
        popup->modeBellyRumbleSpriteMale = male;
        popup->modeBellyRumbleSpriteFemale = female;
        popup->startButton = On<engine::Button>(*object, "Play");
        // Both buttons begin disabled, so finding them enabled later proves that the slide-in's
        // end did it.
        popup->startButton->interactable = false;
        // The odd x and z are markers: the popup may move the button only in y, and the first test
        // checks that 12 and 3 survive.
        popup->startButton->sceneObject().transform().SetLocalPosition({12, 0, 3});
        popup->closeButton = On<engine::Button>(*object, "Close");
        popup->closeButton->interactable = false;
        popup->bottomPart = Under(*object, "Bottom");
        object->SetActive(true);
        Frame();
    }
    template <class S>
    std::shared_ptr<S> Signal() {
        return GameBinder().GetInstance<S>();
    }
    // Must run before Open, which reads the stars when the started signal arrives.
    void Stars(const std::string& level, int stars) {
        LevelStateData row;
        row.id = level;
        row.progress = {GameElementData::CreateState("LEVEL_STARS", stars)};
        GameBinder().GetInstance<LevelStateModel>()->SetLevel(row);
    }
    // The map's opening: the view opened, then the started signal with the station's index.
    void Open(int index) {
        popup->ModalView()->Open();
        // The station index counts from zero while level ids count from one: index 0 shows level
        // "1" and index 4 shows level "5".
        Signal<PreLevelPopupModalStarted>()->Dispatch(index);
    }
    float Height(engine::SceneObject* o) { return o->GetComponent<engine::RectTransform>()->rect().height; }
    float ObjectHeight() { return Height(object); }
    float GoalHeight() { return Height(&popup->goalScore->sceneObject().transform().parent()->sceneObject()); }
    bool RowShown() { return popup->objective1Text->sceneObject().transform().parent()->sceneObject().activeSelf(); }

    std::shared_ptr<engine::Sprite> on, off, basic, anger, riot, male, female;
    engine::SceneObject* object = nullptr;
    ModalPopupPreLevel* popup = nullptr;
};

TEST_F(PreLevelTest, ANeverPlayedBasicLevelShowsGradeCGreyStarsAndNoObjectiveRow) {
    Open(0);
    EXPECT_EQ(popup->levelName, "1");
    EXPECT_EQ(popup->title->text, "Level 1");
    EXPECT_EQ(popup->gradeText->text, "C");
    EXPECT_FALSE(popup->redCircleGrade->activeSelf());
    // Without a red circle the title stays centred at 0. With a grade to show it moves to -116, as
    // the next test checks.
    EXPECT_EQ(popup->title->sceneObject().transform().localPosition().x, 0.0f);
    for (auto* star : {popup->star1.Get(), popup->star2.Get(), popup->star3.Get()}) {
        EXPECT_EQ(star->sprite, off);
        // Unlit stars are drawn at 1.8 and lit ones at 1.7, so the scale has to change together
        // with the sprite.
        EXPECT_EQ(star->sceneObject().transform().localScale().x, 1.8f);
    }
    EXPECT_FALSE(popup->lights->sceneObject().activeSelf());
    EXPECT_EQ(popup->goalScore->text, "Get at least a B!");
    EXPECT_EQ(popup->goalScorePrefix->text, "B");
    EXPECT_FALSE(RowShown()) << "the BASIC objective is the goal itself";
    // Without the objective row the goal area is 228 high; with it, 378, which is 150 more.
    EXPECT_EQ(GoalHeight(), 228.0f);
    EXPECT_EQ(ObjectHeight(), 1330.0f) << "social features not allowed";
    const auto play = popup->startButton->sceneObject().transform().localPosition();
    EXPECT_EQ(play.y, -500.0f);
    EXPECT_EQ(play.x, 12.0f);
    EXPECT_EQ(play.z, 3.0f);
    EXPECT_FALSE(popup->bottomPart->activeSelf());
    EXPECT_FALSE(popup->startButton->interactable) << "pressable only after the slide-in";
    Signal<PreLevelPopupAnimationInFinished>()->Dispatch();
    EXPECT_TRUE(popup->startButton->interactable);
    EXPECT_TRUE(popup->closeButton->interactable);
}

TEST_F(PreLevelTest, AThreeStarLevelWithAnObjectiveShowsItsRowAndTheTallerLayout) {
    // Set before opening, because the popup picks its height while it fills itself in.
    engine::PlayerPrefs::SetInt("isSocialNetworkAllowed", 1);
    Stars("5", 3);
    Open(4);  // level "5": ANGER_MANAGEMENT
    EXPECT_EQ(popup->gradeText->text, "A+");
    EXPECT_TRUE(popup->redCircleGrade->activeSelf());
    EXPECT_TRUE(popup->lights->sceneObject().activeSelf());
    EXPECT_EQ(popup->title->sceneObject().transform().localPosition().x, -116.0f);
    EXPECT_EQ(popup->star3->sprite, on);
    EXPECT_EQ(popup->star3->sceneObject().transform().localScale().x, 1.7f);
    EXPECT_TRUE(RowShown());
    EXPECT_EQ(popup->objective1Text->text, GameDefinitions::objectives()[Mode::ANGER_MANAGEMENT]);
    EXPECT_EQ(popup->objective1Image->sprite, anger);
    // Objective row and social preference are both on here, giving the taller popup and a play
    // button at -600 instead of -500.
    EXPECT_EQ(GoalHeight(), 378.0f);
    EXPECT_EQ(ObjectHeight(), 1860.0f);
    EXPECT_EQ(popup->startButton->sceneObject().transform().localPosition().y, -600.0f);

    // One star: the red circle, no lights; the objective table by mode.
    Stars("9", 1);
    // The same popup is filled again without closing, so whatever the three-star level switched on
    // must be switched off: the lights go out and the second star turns grey.
    Open(8);  // level "9": RIOT
    EXPECT_EQ(popup->gradeText->text, "B");
    EXPECT_FALSE(popup->lights->sceneObject().activeSelf());
    EXPECT_EQ(popup->star1->sprite, on);
    EXPECT_EQ(popup->star2->sprite, off);
    EXPECT_EQ(popup->objective1Image->sprite, riot);
    // The belly rumble icon depends on the chosen hero as well as the mode, so the hero is set
    // before the popup is filled.
    GameDefinitions::selectedCheater() = GameDefinitions::Cheaters::VOSSA;
    Open(6);  // level "7": BELLY_RUMBLE
    EXPECT_EQ(popup->objective1Image->sprite, female);
}

TEST_F(PreLevelTest, PlayStartsTheMatchAndLoadsTheLevelOnlyAfterTheSlideOut) {
    Open(2);
    Signal<PreLevelPopupAnimationInFinished>()->Dispatch();
    // The press only records the wish in needStartMatch. Match and scene must stay untouched until
    // the slide-out ends, which the checks on both sides of that signal pin down.
    popup->OnClickHandlerStart();
    EXPECT_TRUE(popup->needStartMatch);
    auto match = GameBinder().GetInstance<MatchStateModel>();
    // The level is optional, so this also holds when no match has been started at all.
    EXPECT_NE(match->GetLevel(), std::optional<std::string>("3"));
    EXPECT_NE(engine::SceneManager::GetActiveScene().name(), "Game");
    Signal<PreLevelPopupAnimationOutFinished>()->Dispatch();
    EXPECT_EQ(match->GetLevel(), std::optional<std::string>("3"));
    // The scene becomes active some frames after the request, so this steps frames until it does.
    EXPECT_TRUE(FramesUntil([] { return engine::SceneManager::GetActiveScene().name() == "Game"; }));
}

TEST_F(PreLevelTest, TheBackButtonClosesWithoutAMatch) {
    Open(0);
    Signal<PreLevelPopupAnimationInFinished>()->Dispatch();
    Frame();
    popup->OnClickHandlerStart();
    // A back press before the slide-out ends takes play back.
    engine::Input::PressKey(engine::KeyCode::Escape);
    // The key press is picked up during a frame. It must clear needStartMatch, since the slide-out
    // that follows would otherwise start the match.
    Frame();
    EXPECT_FALSE(popup->needStartMatch);
    Signal<PreLevelPopupAnimationOutFinished>()->Dispatch();
    EXPECT_FALSE(popup->ModalView()->IsOpen());
    // Loading takes frames, so a few are stepped to let a wrongly started load show itself.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_NE(engine::SceneManager::GetActiveScene().name(), "Game");
}

TEST_F(PreLevelTest, AnIndexWithoutALevelRowIsReported) {
    // The capture has to exist before Open, as the error is logged while the popup fills itself
    // in. Nothing is filled in for such an index, so the title stays empty.
    engine::LogCapture log;
    Open(99);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, ModalPopupPreLevel::noLevelData));
    EXPECT_EQ(popup->title->text, "");
}

}  // namespace
}  // namespace Zintar::testing
