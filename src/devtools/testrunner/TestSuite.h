#pragma once
// The in-app runner's model: a suite is a list of named test cases; a case
// has preconditions and an action that reports a coloured result into its row.
//
// Rules:
//   - Running a case asks its preconditions in order; the first that fails
//     gives CannotArrange with its text and the action does not run.
//     Otherwise the action runs with a callback that takes its result (once,
//     at once, later, or never). Each run starts the action again.
//   - AddTest with a bool takes the bool's value at the time of the call: such
//     rows judge their precondition by the state when the suite was opened.
//   - A suite registers its rows in Init, which runs when the injector fills it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class ILogger;
}

namespace ioc {
class IInjector;
class Injector;
}  // namespace ioc

namespace Zintar {

enum class TestCaseResultCode { Success = 0, Failure = 1, CannotArrange = 2, Inconclusive = 3 };

struct TestCaseResult {
    TestCaseResultCode Result = TestCaseResultCode::Success;
    std::string Details;

    static TestCaseResult Create(TestCaseResultCode code, std::string details);
    static TestCaseResult CreateFromCondition(bool success, std::string successDetails, std::string failureDetails);
};

using TestResultCallback = std::function<void(const TestCaseResult&)>;
using TestAction = std::function<void(TestResultCallback)>;

struct TestPrecondition {
    std::function<bool()> preCondition;
    std::string notMetDetails;

    static TestPrecondition Create(std::function<bool()> preCondition, std::string details);
};

class TestCase {
public:
    TestAction Test;
    std::string Description;
    std::string Details;
    std::vector<TestPrecondition> preconditions;

    // The preconditions, then the action; the result goes to `report`.
    void Run(const TestResultCallback& report) const;
};

class TestSuite {
public:
    std::shared_ptr<ioc::IInjector> injector;
    std::shared_ptr<engine::ILogger> logger;
    std::vector<std::shared_ptr<TestCase>> tests;

    virtual ~TestSuite() = default;

    void Inject(ioc::Injector& in);
    void PostConstruct() { Init(); }
    // Registers the suite's rows.
    virtual void Init() {}

    void AddTest(TestAction test, std::string description, std::string details,
                 std::vector<TestPrecondition> preconditions);
    void AddTest(TestAction test, std::string description, std::string details, bool isPreconditionMet,
                 std::string preconditionDescription);
    void AddTest(std::shared_ptr<TestCase> testCase);

protected:
    // Writes a line to the suite's logger (the engine log without one).
    void Log(const std::string& message) const;
};

}  // namespace Zintar
