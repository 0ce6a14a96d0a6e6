// Binding rows from configuration: every record is bound or rejected, and the
// loader never throws or crashes on the text.
#include <memory>

#include "FuzzSupport.h"
#include "platform/ioc/BindingLoader.h"
#include "platform/ioc/InjectionBinder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zintar::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ioc::InjectionBinder binder(std::make_shared<ioc::Binder>());
    ioc::BindingLoader loader(binder);
    (void)loader.Load(zintar::fuzz::Text(data, size));
    return 0;
}
