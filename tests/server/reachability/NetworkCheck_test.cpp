/*
 * Drives the network check by hand: the tests feed probe results straight into OnProbeResult, with
 * no server, and watch the state, the change signal and the no-connection dialog. The fixture
 * records each signalled state in changes, and RecordingDialog takes the place of the dialog
 * service and keeps what it was asked to show. Faking no connection is a layer over the state,
 * which goes on following the probes.
 */
#include "server/reachability/NetworkCheck.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/BuildInfo.h"
#include "platform/engine/Debug.h"

namespace {

using namespace Zintar;

class RecordingDialog final : public IGeneralDialogService {
public:
    struct Shown {
        GeneralDialogData data;
        bool isOverriding, isCloseOnOutSideTap, stacking;
    };
    std::vector<Shown> shown;

    std::shared_ptr<ITask> GetInitializer(IServiceResolver&) override { return nullptr; }
    std::shared_ptr<IModalHandle> Show(const GeneralDialogData& data, bool isOverriding, bool isCloseOnOutSideTap,
                                       bool stacking) override {
        shown.push_back({data, isOverriding, isCloseOnOutSideTap, stacking});
        // No handle is returned, so ShowNoConnectionPopup has to do without one.
        return nullptr;
    }
};

class NetworkCheckTest : public ::testing::Test {
protected:
    NetworkCheckTest() {
        // Members are initialised before the constructor body runs, so signal exists here although
        // it is declared below check.
        check.networkConnectionChangedSignal = signal;
        signal->AddListener([this](bool connected) { changes.push_back(connected); });
    }
    NetworkCheck check;
    std::shared_ptr<NetworkConnectionChangedSignal> signal = std::make_shared<NetworkConnectionChangedSignal>();
    std::vector<bool> changes;
};

TEST_F(NetworkCheckTest, TheSignalIsRaisedOnlyWhenTheStateChanges) {
    EXPECT_FALSE(check.HasInternetConnection());
    check.OnProbeResult(false);  // a failed first probe: the state was already false
    EXPECT_TRUE(changes.empty());
    check.OnProbeResult(true);
    check.OnProbeResult(true);
    EXPECT_TRUE(check.HasInternetConnection());
    check.OnProbeResult(false);
    check.OnProbeResult(false);
    EXPECT_FALSE(check.HasInternetConnection());
    // Five probe results give two signals: the first false matches the initial state, and each
    // repeat is ignored.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(NetworkCheckTest, FakingNoConnectionWorksOnlyInDevelopmentBuilds) {
    check.OnProbeResult(true);
    engine::BuildInfo::SetDebugBuild(true);
    check.SetFakeNoConnection(true);
    EXPECT_TRUE(check.IsFakingNoConnection());
    EXPECT_FALSE(check.HasInternetConnection());
    check.OnProbeResult(true);  // the probes go on underneath
    check.SetFakeNoConnection(false);
    EXPECT_TRUE(check.HasInternetConnection());

    engine::BuildInfo::SetDebugBuild(false);
    engine::LogCapture log;
    // Refused outside development builds: the state stays true and an error is logged.
    check.SetFakeNoConnection(true);
    EXPECT_FALSE(check.IsFakingNoConnection());
    EXPECT_TRUE(check.HasInternetConnection());
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Faking no connection is only allowed in development builds"));
}

TEST_F(NetworkCheckTest, TheNoConnectionDialogHasOneOkButtonAndNoCloseButton) {
    auto dialog = std::make_shared<RecordingDialog>();
    check.genericDialog = dialog;
    check.ShowNoConnectionPopup();
    // ASSERT here and at the buttons, because the lines after them index into the lists.
    ASSERT_EQ(dialog->shown.size(), 1u);
    const auto& shown = dialog->shown[0];
    EXPECT_EQ(shown.data.title, "");
    EXPECT_EQ(shown.data.message, "No internet Connection");
    EXPECT_FALSE(shown.data.hasCloseButton);
    ASSERT_EQ(shown.data.buttons.size(), 1u);
    EXPECT_EQ(shown.data.buttons[0]->caption, "OK");
    EXPECT_TRUE(shown.isOverriding);
    EXPECT_FALSE(shown.isCloseOnOutSideTap);
    EXPECT_FALSE(shown.stacking);
}

TEST_F(NetworkCheckTest, WithoutADialogServiceTheNoticeIsLogged) {
    engine::LogCapture log;
    check.ShowNoConnectionPopup();
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "No internet Connection"));
}

}  // namespace
