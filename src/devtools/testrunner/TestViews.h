#pragma once
// The suite's popup view and its rows.
//
// TestSuiteView (a popup view, resource "Debug/TestSuites/DebugTestSuite"):
// SetData keeps the suite; LoadTestCaseViews puts the popup's close on the
// close button and builds one row per case, in order, from the template
// "Debug/TestSuites/DebugTest" under `layout` (each call builds every row
// again). It also builds them when its popup completes opening.
//
// TestCaseView (a row): its button runs the case; the button's child text
// shows the description, `details` the details. A result colours
// `resultImage` (Success green, Failure red, CannotArrange magenta,
// Inconclusive the engine's yellow, all opaque) and replaces the details
// when its own are not empty. Each result goes to the row that ran it.
#include <memory>

#include "devtools/testrunner/TestSuite.h"
#include "kernel/ioc/MainView.h"
#include "platform/engine/Button.h"
#include "platform/engine/Color.h"
#include "platform/engine/Image.h"
#include "platform/engine/Object.h"
#include "platform/engine/Text.h"
#include "presentation/modality/AppModalHandle.h"
#include "presentation/modals/BaseModalView.h"

namespace Zintar {

class TestCaseView : public engine::CopyableComponent<TestCaseView, MainView> {
public:
    static constexpr const char* TemplatePath = "Debug/TestSuites/DebugTest";

    engine::Ref<engine::Button> ActButton;
    engine::Ref<engine::Image> resultImage;
    engine::Ref<engine::Text> details;
    std::shared_ptr<TestCase> testCase;  // not filled

    TestCaseView() = default;
    TestCaseView(const TestCaseView& other);

    void SetUp(std::shared_ptr<TestCase> shown);
    void ShowResult(const TestCaseResult& result);
    static engine::Color ColorOf(TestCaseResultCode code);

    void RemapReferences(const engine::CloneMap& map) override;

private:
    std::uint64_t clickListener_ = 0;
};

class TestSuiteView : public engine::CopyableComponent<TestSuiteView, BaseModalView>,
                      public IModalDataReceiver<std::shared_ptr<TestSuite>> {
public:
    static constexpr const char* TemplatePath = "Debug/TestSuites/DebugTestSuite";

    engine::Ref<engine::SceneObject> layout;
    engine::Ref<engine::Button> closeButton;

    TestSuiteView() = default;
    TestSuiteView(const TestSuiteView& other);

    void SetData(std::shared_ptr<TestSuite> data) override { testSuite_ = std::move(data); }
    const std::shared_ptr<TestSuite>& Suite() const { return testSuite_; }
    void LoadTestCaseViews();
    void OnModalOpenComplete() override;

    void RemapReferences(const engine::CloneMap& map) override;

private:
    std::shared_ptr<TestSuite> testSuite_;
};

}  // namespace Zintar
