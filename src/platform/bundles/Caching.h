#pragma once
// The versioned download cache of asset bundles, under the data folder:
//
//   <persistentDataPath>/AssetBundleCache/<key>/<version>.bundle
//
// The key is the SHA-256 of the bundle's address in hex, so nothing of a
// bundle's name or address ever becomes part of a path. One version per
// address is kept: storing a version removes the others. Files are written
// beside their place and renamed over it, so a crash never leaves half a file
// under a version's name; a file that does not read back as a bundle is
// treated as absent by the loader (and removed).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Caching {
public:
    static std::filesystem::path Root();
    // The cache's key of an address.
    static std::string Key(std::string_view url);

    // True when the cache folder exists or can be made.
    static bool ready();
    // Removes every cached bundle; false when something could not be removed.
    static bool ClearCache();
    static bool IsVersionCached(std::string_view url, int version);

    // The cached bytes of that version; none when it is not cached, cannot be
    // read or is larger than the bundle limit.
    static std::optional<std::string> Read(std::string_view url, int version);
    // Stores the bytes as that version and drops the address's other versions.
    // False (logged on the engine's error channel) when it cannot be written.
    static bool Store(std::string_view url, int version, std::string_view bytes);
    static void Remove(std::string_view url, int version);
};

}  // namespace engine
