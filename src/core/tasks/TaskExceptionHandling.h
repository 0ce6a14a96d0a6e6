#pragma once
// What a routine task does when a step of its work throws. Declared here so
// that tasks can name it before the task factory is defined; the factory
// exposes it as TaskFactory::ExceptionHandling.
#include <cstdint>

namespace Zintar {

enum class TaskExceptionHandling : std::int32_t {
    ReportAsError = 0,  // log an error line, end the task with Exception
    Ignore = 1,         // log a notice line, end the task with Exception
    Raise = 2,          // let the exception leave the step; the task reports nothing
};

}  // namespace Zintar
