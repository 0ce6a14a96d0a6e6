/*
 * Keeps downloaded bundle bytes on disk, one folder per address and one file per version. The
 * other methods build their paths from Root, Key and the version number, so no state lives in
 * memory and the folder itself is the record. Store writes a temporary file and renames it into
 * place, and Read returns those bytes without parsing them. Most file-system calls report through
 * an error code, which becomes a false or empty result.
 */
#include "platform/bundles/Caching.h"

#include <array>
#include <fstream>
#include <sstream>
#include <vector>

#include <openssl/evp.h>

#include "platform/bundles/AssetBundleFormat.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

fs::path EntryFolder(std::string_view url) { return Caching::Root() / Caching::Key(url); }

fs::path VersionFile(std::string_view url, int version) {
    return EntryFolder(url) / (std::to_string(version) + ".bundle");
}

}  // namespace

fs::path Caching::Root() { return Application::persistentDataPath() / "AssetBundleCache"; }

std::string Caching::Key(std::string_view url) {
    // The buffer fits the largest digest OpenSSL makes; length then tells how much is used.
    // SHA-256 fills 32 bytes, so the key has 64 characters.
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(url.data(), url.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("Caching: SHA-256 is not available");
    static constexpr char hex[] = "0123456789abcdef";
    std::string key;
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of the byte goes first: 0xA7 gives "a7".
        key.push_back(hex[digest[i] >> 4]);
        key.push_back(hex[digest[i] & 0x0f]);
    }
    return key;
}

bool Caching::ready() {
    std::error_code ec;
    fs::create_directories(Root(), ec);
    return !ec && fs::is_directory(Root(), ec);
}

bool Caching::ClearCache() {
    std::error_code ec;
    // A cache folder that was never made counts as already cleared.
    if (!fs::exists(Root(), ec)) return true;
    fs::remove_all(Root(), ec);
    if (ec) {
        Debug::LogError("Caching: the bundle cache could not be cleared: " + ec.message());
        return false;
    }
    return true;
}

bool Caching::IsVersionCached(std::string_view url, int version) {
    std::error_code ec;
    return fs::is_regular_file(VersionFile(url, version), ec);
}

std::optional<std::string> Caching::Read(std::string_view url, int version) {
    const fs::path file = VersionFile(url, version);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    const auto size = fs::file_size(file, ec);
    // The size is checked before any byte is read, so an oversized file never fills memory. A file
    // of exactly MaxBytes still passes.
    if (ec || size > BundleDocument::MaxBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return bytes.str();
}

bool Caching::Store(std::string_view url, int version, std::string_view bytes) {
    const fs::path folder = EntryFolder(url);
    const fs::path file = VersionFile(url, version);
    const fs::path temporary = fs::path(file).concat(".tmp");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        Debug::LogError("Caching: cannot make " + folder.string() + ": " + ec.message());
        return false;
    }
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing here brings a late write error, such as a full disk, into the check below,
        // before the rename.
        out.flush();
        if (!out) {
            Debug::LogError("Caching: cannot write " + temporary.string());
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, file, ec);
    if (ec) {
        Debug::LogError("Caching: cannot place " + file.string() + ": " + ec.message());
        fs::remove(temporary, ec);
        return false;
    }
    // A newer (or other) version supersedes the rest.
    std::vector<fs::path> others;
    // Paths are collected first and deleted afterwards, so the folder does not change while it is
    // iterated. Leftover temporary files go too, as only the new file's path is spared.
    for (const auto& item : fs::directory_iterator(folder, ec)) {
        if (item.path() != file) others.push_back(item.path());
    }
    // A failed deletion does not change the result, since the new version is already in place.
    for (const auto& other : others) fs::remove_all(other, ec);
    return true;
}

void Caching::Remove(std::string_view url, int version) {
    std::error_code ec;
    fs::remove(VersionFile(url, version), ec);
}

}  // namespace engine
