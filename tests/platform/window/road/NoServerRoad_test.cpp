// The shipped game in its window with no game server, as scripts/play starts
// it with --server pointing nowhere (GameRoad.h with `withServer` false): the
// start-up's handshake fails, and its question is drawn in the window and
// answered by the mouse. Retry asks the server again and brings the question
// back; "Continue without handshake" lets the start-up go on to tap to play.
#include <gtest/gtest.h>

#include <string>

#include "GameRoad.h"

namespace Zintar::testing {
namespace {

class NoServerRoad : public GameRoad {
protected:
    NoServerRoad() { withServer = false; }

    std::string Texts() const {
        std::string all;
        for (const auto& t : DrawnTexts()) all += "[" + t + "] ";
        return all;
    }
    // The question with its two answers side by side, Retry first.
    bool DialogShown() const {
        const auto retry = TextOnScreen("Retry"), go = TextOnScreen("Continue without handshake");
        return TextOnScreen("Connection Error") && TextOnScreen("Unable to connect with server") && retry && go &&
               retry->x + retry->w <= go->x;
    }
};

TEST_F(NoServerRoad, TheHandshakesQuestionIsDrawnRetryAsksAgainAndContinueGoesOnToTapToPlay) {
    ASSERT_TRUE(WaitUntil([&] { return DialogShown(); })) << "no connection question; drawn: " << Texts();
    // Drawn over the black start scene: the dialog's frame is not black.
    {
        const auto title = TextOnScreen("Connection Error");
        ASSERT_TRUE(title);
        const auto frame = Pixel({static_cast<int>(title->x) - 10, static_cast<int>(title->y + title->h / 2)});
        EXPECT_FALSE(Near(frame, {0, 0, 0, 255}, 20)) << "the dialog's frame: " << Show(frame);
    }
    Shot("no-server-dialog.png");

    ASSERT_TRUE(ClickText("Retry"));
    EXPECT_TRUE(FramesUntil([&] { return !TextOnScreen("Retry"); }, 30)) << "Retry closes the question";
    ASSERT_TRUE(WaitUntil([&] { return DialogShown(); })) << "the retry fails again; drawn: " << Texts();

    Frames(10);
    ASSERT_TRUE(ClickText("Continue without handshake"));
    EXPECT_NE(WaitForTapToPlay(), nullptr) << "the start-up goes on without the server; drawn: " << Texts();
    EXPECT_FALSE(TextOnScreen("Connection Error"));
}

}  // namespace
}  // namespace Zintar::testing
