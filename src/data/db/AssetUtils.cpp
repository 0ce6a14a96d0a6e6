/*
 * Copies a packed file to a given path and reports the result as a bool. The source is first
 * sorted into a plain path or a URL-like address, a file address is reduced to its path, and
 * CopyReplacing then copies and renames. File errors come back as error codes, while the try block
 * turns standard exceptions into a log line and false.
 */
#include "data/db/AssetUtils.h"

#include <system_error>

#include "platform/engine/Debug.h"
#include "platform/engine/StreamingAssets.h"

namespace Zintar {

namespace {
// Writes beside the destination and renames, so a failed copy never leaves half a file.
bool CopyReplacing(const std::filesystem::path& source, const std::filesystem::path& destination) {
    // For data.db this is data.db.part in the same folder, so the rename does not have to move
    // data between folders.
    const std::filesystem::path partial = destination.string() + ".part";
    std::error_code ec;
    std::filesystem::copy_file(source, partial, std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec) std::filesystem::rename(partial, destination, ec);
    if (ec) {
        engine::Debug::Log(
            [&] { return "AssetUtils: copy of " + source.string() + " failed: " + ec.message(); });
        // Comes after the log line, because remove overwrites ec, whose message is logged.
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}
}  // namespace

bool AssetUtils::CopyStreamingAssetsFile(const std::string& relativePath, const std::string& destinationPath) {
    try {
        const std::string source = (engine::StreamingAssets::Path() / relativePath).string();
        if (source.find("jar:file") != std::string::npos || source.find("://") != std::string::npos) {
            engine::Debug::Log([&] { return "trying to read file: " + source; });
            // Only local file addresses can be read here; there is no archive or web loader.
            constexpr std::string_view fileScheme = "file://";
            // A search limited to position 0 tests the prefix; the 7 characters of the scheme are
            // then cut off, and an address that begins with jar:file gives false.
            if (source.rfind(fileScheme, 0) != 0) return false;
            std::filesystem::path local = source.substr(fileScheme.size());
            std::error_code ec;
            if (!std::filesystem::is_regular_file(local, ec)) return false;
            return CopyReplacing(local, destinationPath);
        }
        std::error_code ec;
        if (!std::filesystem::is_regular_file(source, ec)) return false;
        return CopyReplacing(source, destinationPath);
    } catch (const std::exception& e) {
        engine::Debug::Log([&] { return std::string("AssetUtils.CopyStreamingAssetsFile: ") + e.what(); });
        return false;
    }
}

}  // namespace Zintar
