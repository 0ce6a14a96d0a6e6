#pragma once
// A crash of the game at a chosen moment, as its files see it: an SQLite file
// layer (installed as the default for the life of the object) that counts the
// changes made to the files under one folder (each write, truncation, sync
// and deletion) and, from the chosen change on, refuses all of them, as a
// process killed at that moment would never make them. What reached the
// files before stays, half-written pages and hot journals included; the next
// connection opened once the crash is over recovers the files as SQLite does
// after a real kill. Files elsewhere (the game server's) pass untouched.
//
// Single-threaded for the watched files; the counters are atomic so other
// threads' files may pass through at the same time.
#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

namespace Zintar::testing {

class CrashingFiles {
public:
    explicit CrashingFiles(std::string folder) : folder_(std::move(folder)) {
        real_ = sqlite3_vfs_find(nullptr);
        if (!real_) throw std::runtime_error("no SQLite file layer");
        vfs_ = *real_;
        vfs_.zName = "zintar-crashing";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        vfs_.xDelete = &Delete;
        vfs_.pNext = nullptr;
        Self() = this;
        if (sqlite3_vfs_register(&vfs_, 1) != SQLITE_OK) throw std::runtime_error("the file layer was refused");
    }
    ~CrashingFiles() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
        Self() = nullptr;
    }
    CrashingFiles(const CrashingFiles&) = delete;
    CrashingFiles& operator=(const CrashingFiles&) = delete;

    // The crash comes at the change numbered `change` from now (1 = the next);
    // never for the largest number.
    void CrashAt(std::int64_t change) {
        changes_ = 0;
        crashAt_ = change;
        crashed_ = false;
    }
    void Never() { CrashAt(std::numeric_limits<std::int64_t>::max()); }
    bool Crashed() const { return crashed_; }
    // Changes counted since the last CrashAt.
    std::int64_t Changes() const { return changes_; }
    // Called once, at the moment of the crash.
    std::function<void()> onCrash;

private:
    struct File {
        sqlite3_file base;
        bool watched;
        // The real file follows this header.
        sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static CrashingFiles*& Self() {
        static CrashingFiles* self = nullptr;
        return self;
    }
    static File* Of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }

    bool Watched(const char* name) const { return name && std::string(name).rfind(folder_, 0) == 0; }
    // Whether a change of a watched file may still be made.
    bool Allow() {
        if (crashed_) return false;
        if (++changes_ >= crashAt_) {
            crashed_ = true;
            if (onCrash) onCrash();
            return false;
        }
        return true;
    }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<CrashingFiles*>(vfs->pAppData);
        File* shim = Of(file);
        shim->watched = self->Watched(name);
        shim->base.pMethods = nullptr;
        if (shim->watched && self->crashed_) return SQLITE_CANTOPEN;
        const int rc = self->real_->xOpen(self->real_, name, shim->Real(), flags, outFlags);
        if (shim->Real()->pMethods) shim->base.pMethods = &kMethods;
        return rc;
    }
    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
        auto* self = static_cast<CrashingFiles*>(vfs->pAppData);
        if (self->Watched(name) && !self->Allow()) return SQLITE_IOERR_DELETE;
        return self->real_->xDelete(self->real_, name, syncDir);
    }

    static const sqlite3_io_methods* RealMethods(sqlite3_file* file) { return Of(file)->Real()->pMethods; }
    static bool Refused(sqlite3_file* file) { return Of(file)->watched && !Self()->Allow(); }

    static int Close(sqlite3_file* f) { return RealMethods(f)->xClose(Of(f)->Real()); }
    static int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
        return RealMethods(f)->xRead(Of(f)->Real(), buffer, amount, offset);
    }
    static int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
        if (Refused(f)) return SQLITE_IOERR_WRITE;
        return RealMethods(f)->xWrite(Of(f)->Real(), buffer, amount, offset);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        if (Refused(f)) return SQLITE_IOERR_TRUNCATE;
        return RealMethods(f)->xTruncate(Of(f)->Real(), size);
    }
    static int Sync(sqlite3_file* f, int flags) {
        if (Refused(f)) return SQLITE_IOERR_FSYNC;
        return RealMethods(f)->xSync(Of(f)->Real(), flags);
    }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) { return RealMethods(f)->xFileSize(Of(f)->Real(), size); }
    static int Lock(sqlite3_file* f, int level) { return RealMethods(f)->xLock(Of(f)->Real(), level); }
    static int Unlock(sqlite3_file* f, int level) { return RealMethods(f)->xUnlock(Of(f)->Real(), level); }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return RealMethods(f)->xCheckReservedLock(Of(f)->Real(), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return RealMethods(f)->xFileControl(Of(f)->Real(), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return RealMethods(f)->xSectorSize(Of(f)->Real()); }
    static int DeviceCharacteristics(sqlite3_file* f) {
        return RealMethods(f)->xDeviceCharacteristics(Of(f)->Real());
    }
    static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return RealMethods(f)->xShmMap(Of(f)->Real(), region, size, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return RealMethods(f)->xShmLock(Of(f)->Real(), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { RealMethods(f)->xShmBarrier(Of(f)->Real()); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) { return RealMethods(f)->xShmUnmap(Of(f)->Real(), deleteFlag); }
    static int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        // No memory maps of watched files: a write through one would bypass the count.
        if (Of(f)->watched) {
            *out = nullptr;
            return SQLITE_OK;
        }
        return RealMethods(f)->xFetch(Of(f)->Real(), offset, amount, out);
    }
    static int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
        return RealMethods(f)->xUnfetch(Of(f)->Real(), offset, page);
    }

    static constexpr sqlite3_io_methods kMethods = {
        3,         &Close,      &Read,     &Write,  &Truncate,  &Sync,     &FileSize, &Lock,      &Unlock,
        &CheckReservedLock, &FileControl, &SectorSize, &DeviceCharacteristics, &ShmMap, &ShmLock, &ShmBarrier,
        &ShmUnmap, &Fetch, &Unfetch};

    std::string folder_;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    std::atomic<std::int64_t> changes_{0};
    std::atomic<std::int64_t> crashAt_{std::numeric_limits<std::int64_t>::max()};
    std::atomic<bool> crashed_{false};
};

}  // namespace Zintar::testing
