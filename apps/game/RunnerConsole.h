#pragma once
// The runner's own console lines ("zintar_game: ..."), written to standard
// output whatever the log filter lets through, so a quiet run still tells
// what the runner did. Warnings and errors go through the engine's log.
#include <memory>
#include <string_view>

#include "platform/engine/Debug.h"

namespace Zintar::Runner {

void Say(std::string_view line);

// The console for a run: every engine log line when verbose, else only the
// warning and error channels; lines that pass go to the sink it wraps.
class QuietLogSink final : public engine::ILogSink {
public:
    QuietLogSink(std::shared_ptr<engine::ILogSink> next, bool verbose) : next_(std::move(next)), verbose_(verbose) {}
    void Write(engine::LogChannel channel, std::string_view text) override;

private:
    std::shared_ptr<engine::ILogSink> next_;
    bool verbose_;
};

}  // namespace Zintar::Runner
