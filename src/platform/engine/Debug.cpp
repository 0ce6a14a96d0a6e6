/*
 * Routes log text to one installed sink, a console sink by default, and lets LogCapture record it
 * for a while. Debug's functions look up the shared slot on each call, so a sink set by SetSink
 * takes effect from the next one. LogCapture installs its own sink, which stores entries under a
 * mutex and can forward them to the sink that was there before; its destructor puts that one back.
 */
#include "platform/engine/Debug.h"

#include <cstdio>

namespace engine {

namespace {
// The static is built on first use, so logging already works while other static objects are being
// initialised.
std::shared_ptr<ILogSink>& InstalledSink() {
    static std::shared_ptr<ILogSink> sink = std::make_shared<ConsoleLogSink>();
    return sink;
}
}  // namespace

const char* ToString(LogChannel channel) {
    switch (channel) {
        case LogChannel::Message: return "Message";
        case LogChannel::Warning: return "Warning";
        case LogChannel::Error: return "Error";
    }
    // Reached only by a value outside the named channels, such as a cast integer.
    return "?";
}

void ConsoleLogSink::Write(LogChannel channel, std::string_view text) {
    if (channel == LogChannel::Message) {
        // A string_view need not end in a zero byte, so the length is passed explicitly.
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        return;
    }
    // Messages written before a warning come out before it.
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void ConsoleLogSink::Flush() {
    std::fflush(stdout);
    std::fflush(stderr);
}

void Debug::Log(std::string_view text) { Write(LogChannel::Message, text); }
void Debug::LogWarning(std::string_view text) { Write(LogChannel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogChannel::Error, text); }

void Debug::Write(LogChannel channel, std::string_view text) {
    auto sink = InstalledSink();  // keeps it alive if a write replaces the sink
    if (sink) sink->Write(channel, text);
}

bool Debug::IsLogged(LogChannel channel) {
    const auto& sink = InstalledSink();
    return sink && sink->Accepts(channel);
}

void Debug::Flush() {
    // Held by value as in Write, so the sink outlives its own Flush even if it is replaced
    // meanwhile.
    auto sink = InstalledSink();
    if (sink) sink->Flush();
}

std::shared_ptr<ILogSink> Debug::SetSink(std::shared_ptr<ILogSink> sink) {
    // Null means back to the console, so the slot is not left empty.
    if (!sink) sink = std::make_shared<ConsoleLogSink>();
    auto previous = InstalledSink();
    InstalledSink() = std::move(sink);
    return previous;
}

std::shared_ptr<ILogSink> Debug::GetSink() { return InstalledSink(); }

void Debug::ResetForTests() { InstalledSink() = std::make_shared<ConsoleLogSink>(); }

class LogCapture::Sink final : public ILogSink {
public:
    Sink(std::shared_ptr<ILogSink> next, bool forward) : next_(std::move(next)), forward_(forward) {}
    void Write(LogChannel channel, std::string_view text) override {
        {
            std::lock_guard lock(mutex_);
            // The text is copied because the view may refer to a buffer that is gone after the
            // call.
            entries_.push_back({channel, std::string(text)});
        }
        // Forwarded after the lock is released: if the next sink logs through Debug, the call
        // comes back here and would block on the mutex this thread still held.
        if (forward_ && next_) next_->Write(channel, text);
    }
    void Flush() override {
        if (forward_ && next_) next_->Flush();
    }
    // Returns a copy, so callers can go through it without the lock while further lines arrive.
    std::vector<LogEntry> Entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
    std::shared_ptr<ILogSink> next_;
    bool forward_;
};

LogCapture::LogCapture(bool forward) {
    // The previous sink must be read before SetSink replaces it, as it is both the forwarding
    // target and the one to restore.
    previous_ = Debug::GetSink();
    sink_ = std::make_shared<Sink>(previous_, forward);
    Debug::SetSink(sink_);
}

LogCapture::~LogCapture() {
    // If something else has been installed since, it stays in place.
    if (Debug::GetSink() == sink_) Debug::SetSink(previous_);
}

std::vector<LogEntry> LogCapture::Entries() const { return sink_->Entries(); }

std::vector<std::string> LogCapture::Lines(LogChannel channel) const {
    std::vector<std::string> lines;
    for (auto& e : sink_->Entries())
        if (e.channel == channel) lines.push_back(e.text);
    return lines;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::Contains(LogChannel channel, std::string_view text) const {
    for (auto& e : sink_->Entries())
        if (e.channel == channel && e.text.find(text) != std::string::npos) return true;
    return false;
}

// Counts entries, not occurrences: "a" in the single line "a a" counts once. An empty text matches
// every entry.
std::size_t LogCapture::Count(std::string_view text) const {
    std::size_t n = 0;
    for (auto& e : sink_->Entries())
        if (e.text.find(text) != std::string::npos) ++n;
    return n;
}

void LogCapture::Clear() { sink_->Clear(); }

}  // namespace engine
