#include "platform/secrets/SecretStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "TempDir.h"
#include "platform/engine/Debug.h"

namespace {

using secrets::FileSecretStore;

unsigned Mode(const std::filesystem::path& file) {
    struct stat st {};
    ::stat(file.c_str(), &st);
    return st.st_mode & 0777;
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FileSecretStore, StoresValuesInAnOwnerOnlyFileThatOutlivesTheObject) {
    zintar::testing::TempDir dir;
    {
        FileSecretStore store(dir.path() / "nested");
        EXPECT_FALSE(store.Get("token"));
        EXPECT_TRUE(store.Remove("token"));  // nothing to remove is not a failure
        EXPECT_FALSE(std::filesystem::exists(store.FilePath()));
        EXPECT_TRUE(store.Set("token", "abc"));
        EXPECT_TRUE(store.Set("other", "xyz"));
        EXPECT_EQ(Mode(store.FilePath()), 0600u);
    }
    FileSecretStore store(dir.path() / "nested");
    EXPECT_EQ(store.Get("token").value_or(""), "abc");
    EXPECT_TRUE(store.Remove("token"));
    EXPECT_FALSE(store.Get("token"));
    EXPECT_EQ(store.Get("other").value_or(""), "xyz");
    EXPECT_EQ(ReadBytes(store.FilePath()).find("abc"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(store.FilePath().string() + ".new"));
}

TEST(FileSecretStore, WidenedPermissionsAreClosedAgainBeforeUse) {
    zintar::testing::TempDir dir;
    FileSecretStore store(dir.path());
    ASSERT_TRUE(store.Set("token", "abc"));
    ::chmod(store.FilePath().c_str(), 0644);
    engine::LogCapture log;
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

}  // namespace
