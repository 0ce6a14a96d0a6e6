/*
 * Holds the parts of the promise code that do not depend on the value type: the error wrapper, the
 * running of continuations and the reporting of misuse and unobserved rejections.
 */
#include "platform/promise/Promise.h"

#include "platform/engine/Debug.h"

namespace promise {

Error::Error(std::exception_ptr exception) : exception_(std::move(exception)) {
    if (!exception_) throw std::invalid_argument("promise::Error: a rejection needs an exception");
}

// Rethrowing is how the stored exception's type is found out, so that what() can be read.
std::string Error::Message() const {
    try {
        std::rethrow_exception(exception_);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

namespace detail {

void RunAll(std::vector<std::function<void()>> continuations) {
    std::exception_ptr misuse;
    for (auto& continuation : continuations) {
        try {
            continuation();
        } catch (const PromiseStateError&) {
            // Only the first misuse is kept: if the second and third of three continuations throw
            // it, the caller gets the second's.
            if (!misuse) misuse = std::current_exception();
        }
    }
    if (misuse) std::rethrow_exception(misuse);
}

void ThrowSettled(PromiseState state) {
    throw PromiseStateError(state == PromiseState::Resolved ? "the promise has already been resolved"
                                                            : "the promise has already been rejected");
}

void ReportUnobserved(const Error& error) noexcept {
    try {
        engine::Debug::LogError("Promise: a rejection nobody handled: " + error.Message());
    } catch (...) {
        // Logging failed too; nothing else can be told.
    }
}

}  // namespace detail
}  // namespace promise
