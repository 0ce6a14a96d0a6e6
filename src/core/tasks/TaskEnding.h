#pragma once
// How a task ended and where it is in its life, with the small queries that
// callers use instead of comparing members.
#include <cstdint>
#include <string_view>

namespace Zintar {

enum class TaskEnding : std::int32_t {
    Cancelled = 0,
    Timeout = 1,
    Done = 2,
    Exception = 3,
};

enum class TaskState : std::int32_t {
    Ready = 0,
    Started = 1,
    Paused = 2,
    Done = 3,
};

// Member names, as log lines print them ("Done", "Started"); "?" for a value
// outside the enumeration.
std::string_view ToString(TaskEnding ending);
std::string_view ToString(TaskState state);

struct TaskEndingExtensions {
    // The one test of success: only Done is.
    static bool IsOk(TaskEnding ending) { return ending == TaskEnding::Done; }
};

struct TaskStateExtensions {
    static bool IsRunning(TaskState state) { return state == TaskState::Started || state == TaskState::Paused; }
    static bool IsDone(TaskState state) { return state == TaskState::Done; }
};

}  // namespace Zintar
