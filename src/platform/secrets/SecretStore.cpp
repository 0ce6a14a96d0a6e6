/*
 * Keeps string secrets as members of one JSON object on disk, with nothing cached between calls.
 * Get, Set and Remove go through Read, which checks the file's type, owner and permissions before
 * parsing it. Set and Remove change the object they got and hand it whole to Write, which builds a
 * new file and renames it over the old one. Read's result steers the rest: Refused stops the
 * caller, while Unusable lets a change go on from an empty object.
 */
#include "platform/secrets/SecretStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Debug.h"
#include "platform/engine/OutsideJson.h"

namespace secrets {

namespace {
constexpr mode_t OwnerOnly = S_IRUSR | S_IWUSR;

std::string ErrnoText() { return std::strerror(errno); }

// write may take fewer bytes than offered, so the loop resumes where it stopped: if 60 of 100
// bytes were taken, the next call offers the 40 from offset 60. A call interrupted by a signal is
// repeated.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

FileSecretStore::FileSecretStore(std::filesystem::path folder)
    : folder_(std::move(folder)), file_(folder_ / FileName), temp_(file_.string() + ".new") {
    // A write killed before its rename leaves the whole new contents beside the file.
    if (::unlink(temp_.c_str()) == 0)
        engine::Debug::LogWarning("SecretStore: removed " + temp_.string() + " left by an interrupted write");
}

void FileSecretStore::SetAside(std::string_view why) {
    const std::filesystem::path aside = file_.string() + ".unreadable";
    std::error_code ec;
    // An earlier set-aside may be a folder, over which a file cannot be renamed, so it is deleted
    // first. The rename overwrites ec, so the log reports the rename's outcome alone.
    std::filesystem::remove_all(aside, ec);
    std::filesystem::rename(file_, aside, ec);
    engine::Debug::LogError("SecretStore: " + file_.string() + " " + std::string(why) +
                            "; its secrets are ignored, " +
                            (ec ? "and it cannot be moved aside: " + ec.message() : "kept as " + aside.string()));
}

FileSecretStore::ReadResult FileSecretStore::Read(nlohmann::json& out) {
    // The caller gets this empty object whenever no file is parsed; a missing file counts as Ok.
    out = nlohmann::json::object();
    struct stat st {};
    if (::stat(file_.c_str(), &st) != 0) {
        if (errno == ENOENT) return ReadResult::Ok;
        engine::Debug::LogError("SecretStore: cannot inspect " + file_.string() + ": " + ErrnoText());
        return ReadResult::Refused;
    }
    if (!S_ISREG(st.st_mode)) {
        SetAside("is not a file");
        return ReadResult::Unusable;
    }
    if (st.st_uid != ::geteuid()) {
        engine::Debug::LogError("SecretStore: " + file_.string() + " belongs to another user; not used");
        return ReadResult::Refused;
    }
    // One group or other bit is enough: 0640 leaves 0040 under the mask, so the file goes back to
    // 0600.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        // Someone widened the permissions: close them again before trusting the file.
        if (::chmod(file_.c_str(), OwnerOnly) != 0) {
            engine::Debug::LogError("SecretStore: cannot restrict " + file_.string() + ": " + ErrnoText());
            return ReadResult::Refused;
        }
        engine::Debug::LogWarning("SecretStore: " + file_.string() + " was readable by others; restricted to its owner");
    }
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        engine::Debug::LogError("SecretStore: cannot read " + file_.string());
        return ReadResult::Refused;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        engine::Debug::LogError("SecretStore: cannot read " + file_.string());
        return ReadResult::Refused;
    }
    in.close();
    std::string error;
    auto parsed = engine::OutsideJson::TryParse(buffer.str(), &error);
    // Valid JSON such as [1] is set aside too, since callers look up and store by string key.
    if (!parsed || !parsed->is_object()) {
        SetAside("is damaged (" + (parsed ? std::string("not a JSON object") : error) + ")");
        return ReadResult::Unusable;
    }
    out = std::move(*parsed);
    return ReadResult::Ok;
}

bool FileSecretStore::Write(const nlohmann::json& contents) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        engine::Debug::LogError("SecretStore: cannot create " + folder_.string() + ": " + ec.message());
        return false;
    }
    const std::filesystem::path& temp = temp_;
    // Made before the file is opened, so nothing can throw while it is open.
    const std::string text = engine::OutsideJson::Dump(contents);
    ::unlink(temp.c_str());
    // O_EXCL fails if anything already has this name, so the secrets go into a file created here
    // with owner-only mode; hence the unlink first.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, OwnerOnly);
    if (fd < 0) {
        engine::Debug::LogError("SecretStore: cannot create " + temp.string() + ": " + ErrnoText());
        return false;
    }
    // The umask may only narrow 0600, but be explicit in case the file system ignores it.
    bool ok = ::fchmod(fd, OwnerOnly) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    // Renaming comes after fsync and close have succeeded, so the old file gives way only to
    // flushed contents and stays as it was after an earlier failure.
    if (ok && ::rename(temp.c_str(), file_.c_str()) != 0) ok = false;
    if (!ok) {
        engine::Debug::LogError("SecretStore: cannot write " + file_.string() + ": " + ErrnoText());
        ::unlink(temp.c_str());
    }
    return ok;
}

std::optional<std::string> FileSecretStore::Get(std::string_view key) {
    nlohmann::json contents;
    if (Read(contents) != ReadResult::Ok) return std::nullopt;
    auto it = contents.find(std::string(key));
    if (it == contents.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

bool FileSecretStore::Set(std::string_view key, std::string_view value) {
    // JSON holds UTF-8 only; a token that is not would be changed on the way in.
    if (!engine::OutsideJson::IsUtf8(key) || !engine::OutsideJson::IsUtf8(value)) {
        engine::Debug::LogError("SecretStore: the value for \"" + engine::OutsideJson::Excerpt(key) +
                                "\" is not UTF-8 text; not stored");
        return false;
    }
    nlohmann::json contents;
    // After Unusable, contents is empty, so the file written next holds just this key.
    if (Read(contents) == ReadResult::Refused) return false;
    contents[std::string(key)] = std::string(value);
    return Write(contents);
}

bool FileSecretStore::Remove(std::string_view key) {
    nlohmann::json contents;
    auto read = Read(contents);
    if (read == ReadResult::Refused) return false;
    // An absent key needs no write, so a missing file is not created here. After Unusable the
    // write goes ahead and leaves a fresh file with an empty object.
    if (read == ReadResult::Ok && !contents.contains(std::string(key))) return true;
    contents.erase(std::string(key));
    return Write(contents);
}

}  // namespace secrets
