/*
 * Runs the file-backed secret store on real files in temporary folders and checks three things
 * together: what Get returns, what is left on disk, and what was logged. Several tests plant or
 * alter the file behind the store's back and then expect the next call to cope without throwing.
 * Two rules recur: a write leaves no ".new" file beside the real one, and a secret's text does not
 * show up in the log.
 */
#include "platform/secrets/SecretStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "TempDir.h"
#include "platform/engine/Debug.h"

namespace {

using secrets::FileSecretStore;

// Keeps just the nine permission bits, without the file type, so the result compares directly with
// 0600. The struct starts zeroed, so a file that cannot be examined gives 0 and fails that
// comparison.
unsigned Mode(const std::filesystem::path& file) {
    struct stat st {};
    ::stat(file.c_str(), &st);
    return st.st_mode & 0777;
}

// Reads the raw bytes without parsing, so a test can see text that Get would no longer return. A
// file that cannot be opened gives an empty string.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FileSecretStore, StoresValuesInAnOwnerOnlyFileThatOutlivesTheObject) {
    zintar::testing::TempDir dir;
    {
        // The folder does not exist yet; the store has to create it by the time the first value is
        // written.
        FileSecretStore store(dir.path() / "nested");
        EXPECT_FALSE(store.Get("token"));
        EXPECT_TRUE(store.Remove("token"));  // nothing to remove is not a failure
        EXPECT_FALSE(std::filesystem::exists(store.FilePath()));
        EXPECT_TRUE(store.Set("token", "abc"));
        EXPECT_TRUE(store.Set("other", "xyz"));
        EXPECT_EQ(Mode(store.FilePath()), 0600u);
    }
    // A second object on the same folder can know the values only from the file.
    FileSecretStore store(dir.path() / "nested");
    EXPECT_EQ(store.Get("token").value_or(""), "abc");
    EXPECT_TRUE(store.Remove("token"));
    EXPECT_FALSE(store.Get("token"));
    EXPECT_EQ(store.Get("other").value_or(""), "xyz");
    // Removing must take the value out of the file itself, not merely hide it from Get.
    EXPECT_EQ(ReadBytes(store.FilePath()).find("abc"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(store.FilePath().string() + ".new"));
}

TEST(FileSecretStore, WidenedPermissionsAreClosedAgainBeforeUse) {
    zintar::testing::TempDir dir;
    FileSecretStore store(dir.path());
    ASSERT_TRUE(store.Set("token", "abc"));
    ::chmod(store.FilePath().c_str(), 0644);
    engine::LogCapture log;
    // Widened permissions do not cost the user the value: the same call returns it and puts the
    // mode back to 0600.
    EXPECT_EQ(store.Get("token").value_or(""), "abc");
    EXPECT_EQ(Mode(store.FilePath()), 0600u);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "restricted to its owner"));
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.text.find("abc"), std::string::npos);
}

TEST(FileSecretStore, DamagedFileReadsAsEmptyAndIsReplacedByTheNextWrite) {
    zintar::testing::TempDir dir;
    FileSecretStore store(dir.path());
    { std::ofstream(store.FilePath()) << "{not json"; }
    ::chmod(store.FilePath().c_str(), 0600);
    engine::LogCapture log;
    EXPECT_FALSE(store.Get("token"));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "is damaged"));
    EXPECT_TRUE(store.Set("token", "new"));
    EXPECT_EQ(store.Get("token").value_or(""), "new");
}

// Counts this process's open files through Linux's /proc. The listing's own descriptor is part of
// each count, so it cancels out when two counts are compared.
std::size_t OpenDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

TEST(FileSecretStore, ATokenThatIsNotUtf8IsRefusedAndLeavesNothingBehind) {
    zintar::testing::TempDir dir;
    FileSecretStore store(dir.path());
    ASSERT_TRUE(store.Set("token", "good"));
    const std::string before = ReadBytes(store.FilePath());
    const std::size_t descriptors = OpenDescriptors();
    engine::LogCapture log;
    // Starts as true so that the check below passes only if Set returned false, not if it threw
    // before assigning.
    bool stored = true;
    // The byte 0xFF occurs nowhere in valid UTF-8. The next check holds keys to the same rule with
    // 0xC0, which is never valid either.
    EXPECT_NO_THROW(stored = store.Set("token", "BAD-\xFF-TOKEN"));
    EXPECT_FALSE(stored);
    EXPECT_NO_THROW(EXPECT_FALSE(store.Set("\xC0key", "value")));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "is not UTF-8 text"));
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.text.find("BAD-"), std::string::npos);
    EXPECT_EQ(OpenDescriptors(), descriptors);
    EXPECT_FALSE(std::filesystem::exists(store.FilePath().string() + ".new"));
    EXPECT_EQ(ReadBytes(store.FilePath()), before);
    EXPECT_EQ(store.Get("token").value_or(""), "good");
}

TEST(FileSecretStore, HostileFilesAreKeptAsideAndTheStoreStartsEmpty) {
    struct Case {
        std::string name;
        std::string text;  // empty: a folder stands where the file should be
        std::string reason;
    };
    // The nested text is well-formed JSON, refused only because its 100,000 arrays go far past the
    // limit of 256. "[1]" parses too, but has the wrong shape.
    const Case cases[] = {
        {"a folder in the file's place", "", "is not a file"},
        {"deep nesting", "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}", "deeper than 256"},
        {"bytes that are not UTF-8", "{\"token\": \"\xFF\"}", "not UTF-8"},
        {"not an object", "[1]", "not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so an ".unreadable" file from one cannot satisfy the check
        // in the next.
        zintar::testing::TempDir dir;
        const auto file = dir.path() / FileSecretStore::FileName;
        if (c.text.empty()) {
            // The inner folder makes this one non-empty, so a plain remove would fail on it.
            std::filesystem::create_directories(file / "inside");
        } else {
            std::ofstream(file, std::ios::binary) << c.text;
            ::chmod(file.c_str(), 0600);
        }
        FileSecretStore store(dir.path());
        engine::LogCapture log;
        EXPECT_NO_THROW(EXPECT_FALSE(store.Get("token")));
        EXPECT_TRUE(log.Contains(engine::LogChannel::Error, c.reason));
        EXPECT_TRUE(std::filesystem::exists(file.string() + ".unreadable"));
        EXPECT_NO_THROW(EXPECT_TRUE(store.Set("token", "fresh")));
        EXPECT_EQ(store.Get("token").value_or(""), "fresh");
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".new"));
    }
}

TEST(FileSecretStore, ALeftoverNewFileIsRemovedWhenTheStoreIsMade) {
    zintar::testing::TempDir dir;
    const auto leftover = dir.path() / (std::string(FileSecretStore::FileName) + ".new");
    std::ofstream(leftover) << "{\"token\": \"the whole token\"}";
    // Must exist before the store, as the constructor is what removes the leftover and logs it.
    engine::LogCapture log;
    FileSecretStore store(dir.path());
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "interrupted write"));
    // The leftover holds complete JSON with a token, yet is discarded rather than taken over as
    // the store's content.
    EXPECT_FALSE(store.Get("token"));
}

}  // namespace
