/*
 * Holds the text and logging helpers of the routine task template, which do not depend on its
 * result type.
 */
#include "core/tasks/RoutineTask.h"

#include <fmt/format.h>

#include "foundation/logging/CoreLogger.h"
#include "core/tasks/ExceptionText.h"

namespace Zintar::detail {

void LogTaskException(TaskExceptionHandling policy, const std::string& taskName, const std::exception_ptr& error,
                      bool firstStep, int iteration) {
    const std::string message = ExceptionText::Message(error);
    const std::string stack = ExceptionText::StackTrace(error);
    // Later failures carry the iteration count. The task sets it to 1 at the first step and raises
    // it before each yield, so a throw in the second step reads #2.
    const std::string text =
        firstStep ? fmt::format("exception raised by task [{}]: {})\nStack:\n{}", taskName, message, stack)
                  : fmt::format("exception raised by task [{}] during iteration #{}: {}, {})", taskName, iteration,
                                message, stack);
    // Raise does not arrive here from the task's controller, which rethrows before it logs.
    if (policy == TaskExceptionHandling::Ignore)
        CoreLogger::LogNotice(LoggerModules::Tasks(), text);
    else
        CoreLogger::LogError(LoggerModules::Tasks(), text);
}

std::string RoutineTaskText(const std::string& actionText, TaskState state) {
    return fmt::format("[Task: Routine={}, State={}]", actionText, ToString(state));
}

std::string TypeNameOf(const std::type_info& type) { return ExceptionText::TypeName(type); }

}  // namespace Zintar::detail
