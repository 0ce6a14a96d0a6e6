/*
 * Builds test cases and runs them behind their preconditions. Suites call AddTest from Init, and
 * the overloads all append to one list, so the order of calls is the order of the rows. Run then
 * either reports the first unmet precondition or hands the report callback to the action, which
 * decides when to use it.
 */
#include "devtools/testrunner/TestSuite.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Logger.h"
#include "platform/ioc/IInjector.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

TestCaseResult TestCaseResult::Create(TestCaseResultCode code, std::string details) {
    return TestCaseResult{code, std::move(details)};
}

TestCaseResult TestCaseResult::CreateFromCondition(bool success, std::string successDetails,
                                                   std::string failureDetails) {
    return success ? Create(TestCaseResultCode::Success, std::move(successDetails))
                   : Create(TestCaseResultCode::Failure, std::move(failureDetails));
}

TestPrecondition TestPrecondition::Create(std::function<bool()> preCondition, std::string details) {
    return TestPrecondition{std::move(preCondition), std::move(details)};
}

void TestCase::Run(const TestResultCallback& report) const {
    for (const TestPrecondition& precondition : preconditions) {
        // An empty function counts as not met, since calling it would throw
        // std::bad_function_call. With conditions true, false, false, the second one's text is
        // reported and the third is not asked.
        if (!precondition.preCondition || !precondition.preCondition()) {
            report(TestCaseResult::Create(TestCaseResultCode::CannotArrange, precondition.notMetDetails));
            return;
        }
    }
    // A case without an action reports nothing, even when its preconditions hold.
    if (Test) Test(report);
}

void TestSuite::Inject(ioc::Injector& in) {
    // Both are optional: AddTest and Log each check for null and have a fallback.
    in.IntoOptional(injector);
    in.IntoOptional(logger);
}

void TestSuite::AddTest(TestAction test, std::string description, std::string details,
                        std::vector<TestPrecondition> preconditions) {
    // The fields are overwritten below, so a TestCase binding has to yield a new object per call;
    // a shared one would make every row show the last test.
    std::shared_ptr<TestCase> testCase = injector ? injector->GetInstance<TestCase>() : nullptr;
    if (!testCase) testCase = std::make_shared<TestCase>();
    testCase->Test = std::move(test);
    testCase->Description = std::move(description);
    testCase->Details = std::move(details);
    testCase->preconditions = std::move(preconditions);
    tests.push_back(std::move(testCase));
}

void TestSuite::AddTest(TestAction test, std::string description, std::string details, bool isPreconditionMet,
                        std::string preconditionDescription) {
    // Wrapping the fixed bool as a precondition keeps a single path through Run.
    std::vector<TestPrecondition> preconditions{
        TestPrecondition::Create([isPreconditionMet] { return isPreconditionMet; }, std::move(preconditionDescription))};
    AddTest(std::move(test), std::move(description), std::move(details), std::move(preconditions));
}

void TestSuite::AddTest(std::shared_ptr<TestCase> testCase) {
    // Null cases are dropped here, so these overloads put no null into the list.
    if (testCase) tests.push_back(std::move(testCase));
}

void TestSuite::Log(const std::string& message) const {
    if (logger) logger->Log("TestSuite", message);
    else
        engine::Debug::Log(message);
}

}  // namespace Zintar
