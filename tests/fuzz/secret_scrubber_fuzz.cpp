// Outside text scrubbed for the log: any bytes end in one pass, the result
// is stable when scrubbed again, and a secret or address written after the
// text (apart from it by blanks) never survives.
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "foundation/logging/SecretScrubber.h"

namespace {

constexpr const char* Secret = "Zq9Secret";
constexpr const char* Address = "ann@example.org";

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zintar::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(zintar::fuzz::Text(data, size));
    const std::string once = Zintar::SecretScrubber::Scrub(text);
    // A mask may add its quotes, never more than a few bytes per masked value.
    Require(once.size() <= 2 * text.size() + 16);
    Require(Zintar::SecretScrubber::Scrub(once) == once);
    if (text.find(Secret) == std::string::npos && text.find(Address) == std::string::npos) {
        const std::string tail = Zintar::SecretScrubber::Scrub(text + " x \"token\":\"" + Secret + "\" " + Address + " ");
        Require(tail.find(Secret) == std::string::npos);
        Require(tail.find(Address) == std::string::npos);
    }
    return 0;
}
