/*
 * Shows a suite as a popup with one pressable row per test case. When the popup has opened,
 * TestSuiteView instantiates the row template for each case and hands the case to
 * TestCaseView::SetUp, which ties the button to TestCase::Run. Results return through the callback
 * to ShowResult on the same row. Views are held by engine::Ref in the callbacks and looked up
 * again on use, because a result may arrive after the popup is gone.
 */
#include "devtools/testrunner/TestViews.h"

#include "platform/engine/Debug.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

// clickListener_ is left at 0 on purpose of the copy's own state: the id belongs to the source's
// button, and SetUp on the copy must not remove by it.
TestCaseView::TestCaseView(const TestCaseView& other)
    : engine::CopyableComponent<TestCaseView, MainView>(other),
      ActButton(other.ActButton),
      resultImage(other.resultImage),
      details(other.details) {}

void TestCaseView::RemapReferences(const engine::CloneMap& map) {
    map.Remap(ActButton);
    map.Remap(resultImage);
    map.Remap(details);
}

engine::Color TestCaseView::ColorOf(TestCaseResultCode code) {
    switch (code) {
        case TestCaseResultCode::Success: return {0, 1, 0, 1};
        case TestCaseResultCode::Failure: return {1, 0, 0, 1};
        case TestCaseResultCode::CannotArrange: return {1, 0, 1, 1};
        // In 8-bit terms this is 235/255 green and 4/255 blue.
        case TestCaseResultCode::Inconclusive: return {1, 0.92156863f, 0.015686275f, 1};
    }
    // Reached just for a value outside the enum. With no default label, compilers can warn when a
    // new code lacks a colour.
    return engine::Color::white();
}

void TestCaseView::SetUp(std::shared_ptr<TestCase> shown) {
    if (!shown) return;
    if (ActButton) {
        // Setting up a row again replaces its listener, so one click does not run two cases. Zero
        // means none was added yet.
        if (clickListener_ != 0) ActButton->onClick.RemoveListener(clickListener_);
        // The row lives as long as its object; a result that arrives after it went is dropped.
        engine::Ref<TestCaseView> self(this);
        // The closure shares ownership of the case, so the row can run it even if the suite is
        // released.
        clickListener_ = ActButton->onClick.AddListener([self, shown] {
            shown->Run([self](const TestCaseResult& result) {
                if (TestCaseView* row = self.Get()) row->ShowResult(result);
            });
        });
        if (auto* label = ActButton->sceneObject().GetComponentInChildren<engine::Text>(true)) label->text = shown->Description;
    }
    if (details) details->text = shown->Details;
}

void TestCaseView::ShowResult(const TestCaseResult& result) {
    if (resultImage) resultImage->color = ColorOf(result.Result);
    if (details && !result.Details.empty()) details->text = result.Details;
}

TestSuiteView::TestSuiteView(const TestSuiteView& other)
    : engine::CopyableComponent<TestSuiteView, BaseModalView>(other),
      layout(other.layout),
      closeButton(other.closeButton) {}

void TestSuiteView::RemapReferences(const engine::CloneMap& map) {
    map.Remap(layout);
    map.Remap(closeButton);
}

void TestSuiteView::LoadTestCaseViews() {
    // Wired before the checks below, so the popup can still be closed when the suite or the row
    // template is missing.
    if (closeButton) closeButton->onClick.AddListener([self = engine::Ref<TestSuiteView>(this)] {
        if (TestSuiteView* view = self.Get()) view->CloseModalView();
    });
    if (!testSuite_) {
        engine::Debug::LogError("TestSuiteView: no test suite to show");
        return;
    }
    const engine::SceneObject* row = engine::ResourceFiles::LoadTemplate(TestCaseView::TemplatePath);
    if (row == nullptr) {
        engine::Debug::LogError(std::string("TestSuiteView: the row template ") + TestCaseView::TemplatePath + " is missing");
        return;
    }
    for (const std::shared_ptr<TestCase>& testCase : testSuite_->tests) {
        engine::SceneObject* copy = engine::Instantiate(*row);
        engine::Transform& t = copy->transform();
        if (layout) t.SetParent(&layout->transform(), false);
        // Rotation, depth and scale are reset so the row lies flat under its parent, while x and y
        // are kept: a local position of (10, -40, 3) becomes (10, -40, 0).
        t.SetLocalEulerAngles({0, 0, 0});
        const engine::Vector3 p = t.localPosition();
        t.SetLocalPosition({p.x, p.y, 0});
        t.SetLocalScale({1, 1, 1});
        if (auto* view = copy->GetComponent<TestCaseView>()) view->SetUp(testCase);
    }
}

void TestSuiteView::OnModalOpenComplete() {
    BaseModalView::OnModalOpenComplete();
    // SetData has to have run by now; without a suite this logs an error and builds no rows.
    LoadTestCaseViews();
}

}  // namespace Zintar
