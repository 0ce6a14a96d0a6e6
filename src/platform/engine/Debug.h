#pragma once
// The engine's own log: three channels (ordinary message, warning, error)
// written to one installed sink. The module logger's console provider ends here.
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
};

// Messages to standard output, warnings and errors to standard error.
class ConsoleLogSink final : public ILogSink {
public:
    void Write(LogChannel channel, std::string_view text) override;
};

class Debug {
public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void Write(LogChannel channel, std::string_view text);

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
