// The start-up log overlay on scene objects, stepped frame by frame: pages,
// paging, the filter, colours, and the frame-rate counters.
#include "devtools/logview/DebugLoadingView.h"

#include <gtest/gtest.h>

#include "devtools/logview/FpsCounters.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"

namespace Zintar {
namespace {

// Exercises the log overlay by writing lines through its static functions and reading back pages,
// labels and shown text. Lines go to the overlay that is the current instance, which files them
// into pages; the text component changes only on a refresh, which comes from elapsed frames, from
// opening the panel or from filtering. That instance is shared by the whole process, so the
// fixture resets it before and after each test. SetUp wires an inactive overlay by hand, switches
// it on and steps one frame. The frame-rate test at the end uses its own objects and the same
// engine clock.
class LogOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        DebugLoadingView::ResetForTests();
        auto* object = engine::SceneObject::Create("Overlay");
        // Kept inactive while the panel, texts, buttons and scroll view are assigned, so that they
        // are all in place when the overlay is switched on below.
        object->SetActive(false);
        view = object->AddComponent<DebugLoadingView>();
        panel = engine::SceneObject::Create("Panel");
        view->debugPanel = panel;
        text = panel->AddComponent<engine::Text>();
        view->text = text;
        label = engine::SceneObject::Create("Label")->AddComponent<engine::Text>();
        view->currentPageText = label;
        left = engine::SceneObject::Create("Left");
        right = engine::SceneObject::Create("Right");
        view->pageLeft = left;
        view->pageRight = right;
        scroll = engine::SceneObject::Create("Scroll")->AddComponent<engine::ScrollRect>();
        view->scrollRect = scroll;
        object->SetActive(true);
        // This frame moves the clock by 0.1 seconds, which the expected time stamps have to count
        // in.
        Frame();
    }
    void TearDown() override { DebugLoadingView::ResetForTests(); }
    static void Frame(float dt = 0.1f) { engine::Engine::Instance().Tick(dt); }
    // Writes n lines "<prefix><i>".
    static void Lines(int n, const std::string& prefix = "line ") {
        for (int i = 0; i < n; ++i) DebugLoadingView::SetText(prefix + std::to_string(i));
    }
    // A stored line ends in one newline, coloured or not, so counting newlines counts lines.
    static int LineCount(const std::string& page) { return static_cast<int>(std::count(page.begin(), page.end(), '\n')); }

    DebugLoadingView* view = nullptr;
    engine::SceneObject* panel = nullptr;
    engine::Text* text = nullptr;
    engine::Text* label = nullptr;
    engine::SceneObject* left = nullptr;
    engine::SceneObject* right = nullptr;
    engine::ScrollRect* scroll = nullptr;
};

TEST_F(LogOverlay, LinesAreStampedColouredAndDroppedWhenEmpty) {
    // Moves the real-time clock without stepping a frame, which shows that a stamp is taken from
    // the clock at the moment the line is written.
    engine::Time::SetRealtime(engine::Time::realtimeAsDouble() + 1.25);
    DebugLoadingView::SetText("plain");
    DebugLoadingView::SetWarning("careful");
    DebugLoadingView::SetError("broken");
    DebugLoadingView::SetText("");
    const std::string& page = view->Page(0);
    EXPECT_EQ(LineCount(page), 3);
    EXPECT_NE(page.find(":plain\n"), std::string::npos);
    EXPECT_NE(page.find(":<color=#FFEB04>careful</color>\n"), std::string::npos);
    EXPECT_NE(page.find(":<color=#FF0000>broken</color>\n"), std::string::npos);
    // Seconds since the overlay was made: 0.1 of set-up's frame and the 1.25 above.
    EXPECT_EQ(page.substr(0, 5), "1.35:") << page;

    // Errors in the logger's format are shown from ":Error:" on, with the stack.
    DebugLoadingView::Zintar_Logger_MessageLogged("12:00:01:Error: Net: down", "at A.B()", 0);
    // The last argument picks the treatment. Types 0 and 4 come out red with the stack added after
    // a colon, and type 2 comes out yellow with its stack left out.
    DebugLoadingView::Zintar_Logger_MessageLogged("thrown", "at C.D()", 4);
    DebugLoadingView::Zintar_Logger_MessageLogged("slow", "ignored", 2);
    DebugLoadingView::Zintar_Logger_MessageLogged("plain log", "", 3);
    DebugLoadingView::Zintar_Logger_MessageLogged("assert", "", 1);
    EXPECT_NE(view->Page(0).find("<color=#FF0000>:Error: Net: down: at A.B()</color>"), std::string::npos);
    EXPECT_NE(view->Page(0).find("<color=#FF0000>thrown: at C.D()</color>"), std::string::npos);
    EXPECT_NE(view->Page(0).find("<color=#FFEB04>slow</color>"), std::string::npos);
    // The three lines from before plus the two errors and the warning. Types 3 and 1 add nothing.
    EXPECT_EQ(LineCount(view->Page(0)), 6);

    // Without an overlay lines go nowhere.
    engine::DestroyImmediate(&view->sceneObject());
    // Destroying the overlay must also clear the static instance; otherwise the call below would
    // reach a dead object.
    EXPECT_EQ(DebugLoadingView::Instance(), nullptr);
    DebugLoadingView::SetText("lost");
}

TEST_F(LogOverlay, APageHoldsOneHundredAndOneLinesAndAtMostEightPagesAreKept) {
    EXPECT_FALSE(left->activeSelf());
    // Exactly fills the first page. A new page is opened by the line that no longer fits, not by
    // the one that fills the page, so the count is still 1.
    Lines(101);
    EXPECT_EQ(view->PageCount(), 1);
    Lines(1, "next");
    EXPECT_EQ(view->PageCount(), 2);
    EXPECT_EQ(LineCount(view->Page(0)), 101);
    EXPECT_EQ(label->text, "2/2");
    EXPECT_TRUE(left->activeSelf());
    EXPECT_TRUE(right->activeSelf());
    // Seven more pages' worth: the ninth page drops the first.
    Lines(101 * 7, "more ");
    // 101 + 1 + 707 = 809 lines, one more than eight full pages hold. The last line opens a ninth
    // page, the oldest is dropped, and the label counts only the pages kept.
    EXPECT_EQ(view->PageCount(), 8);
    EXPECT_EQ(label->text, "8/8");
    for (int i = 0; i < view->PageCount(); ++i) EXPECT_EQ(view->Page(i).find("line 100"), std::string::npos) << i;
    EXPECT_NE(view->Page(0).find(":next0\n"), std::string::npos) << "the oldest kept page starts with the 102nd line";
    // The newest page holds one line, so 102 more fill it and start another. Each new page past
    // the eighth costs the oldest one.
    Lines(102);
    EXPECT_EQ(view->PageCount(), 8);
    EXPECT_EQ(label->text, "8/8");
}

TEST_F(LogOverlay, PagingGoesBackFromTheSecondNewestAndEndsAtTheNewest) {
    view->PageLeft();
    EXPECT_FALSE(view->IsPaging()) << "one page: nothing";
    // 207 lines make two full pages and a third with five lines, so the page indexes run from 0 to
    // 2.
    Lines(101 * 2 + 5);
    ASSERT_EQ(view->PageCount(), 3);
    view->PageLeft();
    EXPECT_TRUE(view->IsPaging());
    EXPECT_EQ(view->CurrentPage(), 1);
    EXPECT_EQ(label->text, "2/3");
    // Paging is checked through the page index and the label first; the text component is compared
    // only after this explicit refresh.
    view->Refresh();
    EXPECT_EQ(text->text, view->Page(1)) << "the shown page, once refreshed";
    view->PageLeft();
    // The first of these two presses reaches page 0 and the second has nowhere to go, so the index
    // must stay at 0 and not turn negative.
    view->PageLeft();
    EXPECT_EQ(view->CurrentPage(), 0);
    // Two presses go from page 0 through 1 to 2. Arriving at the newest page ends paging, and one
    // more press further down changes nothing.
    view->PageRight();
    view->PageRight();
    EXPECT_FALSE(view->IsPaging());
    EXPECT_EQ(label->text, "3/3");
    view->PageRight();
    EXPECT_EQ(view->CurrentPage(), 2);
    // New lines while paging keep the page shown.
    view->PageLeft();
    // The third page held five lines, so these spill into a fourth. That is below the limit of
    // eight, so no page is dropped and index 1 still means the same page.
    Lines(101);
    EXPECT_EQ(view->CurrentPage(), 1);
}

TEST_F(LogOverlay, TheShownTextIsRebuiltEveryHalfSecondOnlyAfterAChangeAndOnlyWhileThePanelIsShown) {
    DebugLoadingView::SetText("first");
    EXPECT_EQ(text->text, "") << "not before the refresh";
    // Five frames of 0.1 seconds cover one half-second refresh interval.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_NE(text->text.find("first"), std::string::npos);
    panel->SetActive(false);
    DebugLoadingView::SetText("second");
    // A full second passes, time for two refreshes, yet a hidden panel's text must not change.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(text->text.find("second"), std::string::npos);
    view->ToggleLogPanel();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_NE(text->text.find("second"), std::string::npos) << "shown at once when opened";
    view->ScrollLockActive = true;
    // Any value other than 1 would do: with the scroll lock on, the next rebuild has to put the
    // position back to 1.
    scroll->verticalNormalizedPosition = 0.3f;
    DebugLoadingView::SetText("third");
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition, 1);
}

TEST_F(LogOverlay, TheFilterSearchesTheNewestPageAsItWasWhenFilteringBegan) {
    DebugLoadingView::SetText("Loading Map");
    DebugLoadingView::SetText("loading level");
    DebugLoadingView::SetText("sound ready");
    // Case is ignored, so "LOADING" matches both "Loading Map" and "loading level". The first
    // filter call also fixes the page content that later filter calls search.
    view->UpdateFilter("LOADING");
    EXPECT_EQ(std::count(view->VisibleData().begin(), view->VisibleData().end(), '\n'), 2);
    EXPECT_EQ(view->VisibleData().find("sound"), std::string::npos);
    EXPECT_NE(text->text.find("Loading Map"), std::string::npos);
    DebugLoadingView::SetText("loading later");
    view->UpdateFilter("loading");
    EXPECT_EQ(view->VisibleData().find("later"), std::string::npos) << "lines since the filter began are not searched";
    // In this mode the filter removes nothing: matches are marked with the yellow tag and the
    // other lines stay.
    view->ColorFilter = true;
    view->UpdateFilter("sound");
    EXPECT_NE(view->VisibleData().find("<color=#FFEB04>"), std::string::npos);
    EXPECT_NE(view->VisibleData().find("Loading Map"), std::string::npos) << "highlighting keeps every line";
    // An empty filter ends filtering and lets go of the fixed content, so the line written in
    // between shows up again.
    view->UpdateFilter("");
    EXPECT_NE(view->VisibleData().find("later"), std::string::npos);

    // Filtering while an older page is shown searches the newest one.
    view->ColorFilter = false;
    // Four lines are already there, so 110 more pass the 101-line limit and "fresh" lands on the
    // second page. PageLeft then shows the first page, where "fresh" does not occur.
    Lines(110, "old ");
    DebugLoadingView::SetText("fresh");
    view->PageLeft();
    view->UpdateFilter("fresh");
    EXPECT_NE(view->VisibleData().find("fresh"), std::string::npos);
}

TEST_F(LogOverlay, RestartingTheFirstScenesStartsANewPageAndHidesThePageControls) {
    Lines(150);
    ASSERT_EQ(view->PageCount(), 2);
    // A new page is opened although the second one holds only 49 lines, and it starts empty.
    view->SetLoading();
    EXPECT_EQ(view->PageCount(), 3);
    EXPECT_EQ(view->Page(2), "");
    EXPECT_FALSE(left->activeSelf());
    // A second overlay takes the lines; the first keeps its own.
    auto* second = engine::SceneObject::Create("Second")->AddComponent<DebugLoadingView>();
    // The overlay made last becomes the instance, and the static functions write to it alone.
    EXPECT_EQ(DebugLoadingView::Instance(), second);
    DebugLoadingView::SetText("to the second");
    EXPECT_EQ(view->Page(2), "");
    EXPECT_NE(second->Page(0).find("to the second"), std::string::npos);
}

TEST(FpsCounters, ShowTheAverageRateOverHalfSecondWindowsOfGameTime) {
    auto* object = engine::SceneObject::Create("Fps");
    auto* text = object->AddComponent<engine::Text>();
    object->AddComponent<FpsCounterTxt>();
    auto* legacy = engine::SceneObject::Create("Legacy");
    auto* guiText = legacy->AddComponent<engine::GUIText>();
    legacy->AddComponent<FpsDisplay>();
    auto frames = [](int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Instance().Tick(1.0f / 60);
    };
    frames(1);
    EXPECT_EQ(text->text, "");
    // With the single frame before, 31 frames of 1/60 second pass the half-second mark, so the
    // first average is shown.
    frames(30);
    EXPECT_EQ(text->text, "60.00 FPS");
    EXPECT_EQ(guiText->text, "FrameRate = 60.00");

    // At half speed the rate is still the real one, shown every real second.
    engine::Time::SetTimeScale(0.5f);
    text->text.clear();
    // Each frame now adds 1/120 second of game time. 55 frames make about 0.46 seconds, short of a
    // window, and the ten after them bring it to about 0.54. Clearing the text first makes a new
    // write visible.
    frames(55);
    EXPECT_EQ(text->text, "") << "a window is half a second of game time: a whole real second";
    frames(10);
    EXPECT_EQ(text->text, "60.00 FPS");

    // Without a GUIText beside it the component logs an error and disables itself on its first
    // frame, so the capture has to exist before that frame is stepped.
    auto* bare = engine::SceneObject::Create("Bare")->AddComponent<FpsDisplay>();
    engine::LogCapture log;
    frames(1);
    EXPECT_FALSE(bare->enabled());
    EXPECT_TRUE(log.Contains("FramesPerSecond needs a GUIText component!"));
}

}  // namespace
}  // namespace Zintar
