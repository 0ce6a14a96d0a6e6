// "secrets.json" as found on disk: read or kept aside; a store afterwards
// works, refuses what is not UTF-8, and leaves no ".new" file behind.
#include <sys/stat.h>

#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/engine/OutsideJson.h"
#include "platform/secrets/SecretStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zintar::fuzz::QuietLog();
    (void)zintar::fuzz::DataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& folder = zintar::fuzz::DataFolder();
    const auto file = folder / secrets::FileSecretStore::FileName;
    std::filesystem::remove(file.string() + ".unreadable");
    zintar::fuzz::WriteFile(file, zintar::fuzz::Text(data, size));
    ::chmod(file.c_str(), 0600);
    secrets::FileSecretStore store(folder);
    (void)store.Get("gameServerToken");
    const std::string value(zintar::fuzz::Text(data, size).substr(0, 64));
    const bool stored = store.Set("gameServerToken", value);
    if (stored != engine::OutsideJson::IsUtf8(value)) std::abort();
    if (stored && store.Get("gameServerToken") != value) std::abort();
    if (std::filesystem::exists(file.string() + ".new")) std::abort();
    return 0;
}
