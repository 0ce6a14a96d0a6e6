/*
 * Decides whether the build counts as debug, first by a pinned value, then by the editor platform,
 * then by NDEBUG, and wraps a log sink so that Message lines are dropped.
 */
#include "platform/engine/BuildInfo.h"

#include <stdexcept>

#include "platform/engine/Application.h"

namespace engine {

namespace {
std::optional<bool>& Pinned() {
    static std::optional<bool> pinned;
    return pinned;
}
}  // namespace

bool BuildInfo::isDebugBuild() {
    // Tests whether a value is pinned, not the value itself, so a pinned false gives false even in
    // the editor.
    if (Pinned()) return *Pinned();
    if (Application::isEditor()) return true;
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

void BuildInfo::SetDebugBuild(std::optional<bool> debugBuild) { Pinned() = debugBuild; }
void BuildInfo::ResetForTests() { Pinned().reset(); }

ReleaseConsoleFilter::ReleaseConsoleFilter(std::shared_ptr<ILogSink> inner) : inner_(std::move(inner)) {
    // The other methods rely on this and use inner_ without a null check.
    if (!inner_) throw std::invalid_argument("ReleaseConsoleFilter: no sink to pass lines to");
}

void ReleaseConsoleFilter::Write(LogChannel channel, std::string_view text) {
    if (channel == LogChannel::Message) return;
    inner_->Write(channel, text);
}

bool ReleaseConsoleFilter::Accepts(LogChannel channel) const {
    return channel != LogChannel::Message && inner_->Accepts(channel);
}

void ReleaseConsoleFilter::Flush() {
    inner_->Flush();
}

}  // namespace engine
