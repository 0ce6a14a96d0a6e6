/*
 * Prints runner lines straight to stdout, past the log filter also defined here.
 */
#include "RunnerConsole.h"

#include <cstdio>

namespace Zintar::Runner {

void Say(std::string_view line) {
    std::fputs("zintar_game: ", stdout);
    // Written by length, since a string_view need not end in a null.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void QuietLogSink::Write(engine::LogChannel channel, std::string_view text) {
    if (!next_) return;
    if (verbose_ || channel != engine::LogChannel::Message) next_->Write(channel, text);
}

}  // namespace Zintar::Runner
