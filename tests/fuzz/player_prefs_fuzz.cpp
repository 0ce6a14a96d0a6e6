// "PlayerPrefs.json" as a player or a damaged disk leaves it: read, kept aside
// or dropped, and a save afterwards always succeeds.
#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/engine/PlayerPrefs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zintar::fuzz::QuietLog();
    (void)zintar::fuzz::DataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& folder = zintar::fuzz::DataFolder();
    std::filesystem::remove(folder / "PlayerPrefs.json.unreadable");
    zintar::fuzz::WriteFile(folder / engine::PlayerPrefs::FileName, zintar::fuzz::Text(data, size));
    engine::PlayerPrefs::ResetForTests();
    (void)engine::PlayerPrefs::GetInt("TimesLaunched", 0);
    (void)engine::PlayerPrefs::GetString("s");
    engine::PlayerPrefs::SetString("s", zintar::fuzz::Text(data, size));
    if (!engine::PlayerPrefs::Save()) std::abort();
    return 0;
}
