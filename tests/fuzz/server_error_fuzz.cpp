// A server reply read for its error record.
#include "FuzzSupport.h"
#include "contracts/server/ServerErrorData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zintar::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string reply(zintar::fuzz::Text(data, size));
    // The record's text form is built only when FromReply yields a record; a reply that yields
    // none is accepted without further work.
    if (auto error = Zintar::ServerErrorData::FromReply(reply, "error")) (void)error->ToString();
    return 0;
}
