#pragma once
// The engine's own log: three channels (ordinary message, warning, error)
// written to one installed sink. The module logger's console provider ends here.
//
// Filtering is the sink's: a sink that drops a channel says so in Accepts.
// Loggers that build a line ask Debug::IsLogged first, so a line the sink
// would drop costs no formatting.
// The console sink flushes at warnings and errors, and whenever Flush is
// called; the engine calls it at the end of every frame.
#include <concepts>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogChannel { Message, Warning, Error };

const char* ToString(LogChannel channel);

class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(LogChannel channel, std::string_view text) = 0;
    // Whether Write keeps lines of the channel.
    virtual bool Accepts(LogChannel) const { return true; }
    // Pushes out what the sink buffers.
    virtual void Flush() {}
};

// Messages to standard output, warnings and errors to standard error.
class ConsoleLogSink final : public ILogSink {
public:
    void Write(LogChannel channel, std::string_view text) override;
    void Flush() override;
};

class Debug {
public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void Write(LogChannel channel, std::string_view text);
    // The lazy forms: the callable builds the text only for a line the sink keeps.
    template <std::invocable F>
    static void Log(F&& text) {
        if (IsLogged(LogChannel::Message)) Log(std::string_view(text()));
    }
    template <std::invocable F>
    static void LogWarning(F&& text) {
        if (IsLogged(LogChannel::Warning)) LogWarning(std::string_view(text()));
    }
    template <std::invocable F>
    static void LogError(F&& text) {
        if (IsLogged(LogChannel::Error)) LogError(std::string_view(text()));
    }
    // Whether the installed sink keeps lines of the channel.
    static bool IsLogged(LogChannel channel);
    static void Flush();

    // Installs a sink and returns the one it replaced; nullptr restores the console.
    static std::shared_ptr<ILogSink> SetSink(std::shared_ptr<ILogSink> sink);
    static std::shared_ptr<ILogSink> GetSink();
    static void ResetForTests();
};

struct LogEntry {
    LogChannel channel;
    std::string text;
};

// Test aid: while alive, every engine log line is recorded here (and, when
// asked, still passed to the sink it replaced).
class LogCapture final {
public:
    explicit LogCapture(bool forward = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    std::vector<std::string> Lines(LogChannel channel) const;
    // True when some line of the channel contains the text.
    bool Contains(std::string_view text) const;
    bool Contains(LogChannel channel, std::string_view text) const;
    std::size_t Count(std::string_view text) const;
    void Clear();

private:
    class Sink;
    std::shared_ptr<Sink> sink_;
    std::shared_ptr<ILogSink> previous_;
};

}  // namespace engine
