/*
 * Maps each ending and state to a string literal, so the returned views stay valid for the whole
 * run.
 */
#include "core/tasks/TaskEnding.h"

namespace Zintar {

std::string_view ToString(TaskEnding ending) {
    switch (ending) {
        case TaskEnding::Cancelled: return "Cancelled";
        case TaskEnding::Timeout: return "Timeout";
        case TaskEnding::Done: return "Done";
        case TaskEnding::Exception: return "Exception";
    }
    // Reached only by a number cast to the enum without a matching case, such as 7.
    return "?";
}

std::string_view ToString(TaskState state) {
    switch (state) {
        case TaskState::Ready: return "Ready";
        case TaskState::Started: return "Started";
        case TaskState::Paused: return "Paused";
        case TaskState::Done: return "Done";
    }
    return "?";
}

}  // namespace Zintar
