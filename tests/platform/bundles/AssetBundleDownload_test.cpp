// Loading bundles from the versioned download cache or a real loopback HTTP server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BundleTestSupport.h"
#include "LoopbackHttpServer.h"
#include "platform/bundles/AssetBundleDownload.h"
#include "platform/bundles/Caching.h"
#include "platform/engine/Application.h"
#include "platform/net/HttpClient.h"

using engine::AssetBundleDownload;
using engine::Caching;
using zintar::testing::BundleText;
using zintar::testing::LoopbackHttpServer;
using zintar::testing::TickUntil;
namespace fs = std::filesystem;

namespace {

// Gives each test its own loopback server and two helpers: one runs a load to its end, the other
// counts how often a path was really requested, which tells a cache hit from a download.
struct BundleDownloadTest : ::testing::Test {
    LoopbackHttpServer server;

    // Ticks until the load ends, whether well or badly, so callers check error() themselves. A
    // load that does not finish in time is reported with its path, and the object is still
    // returned.
    std::shared_ptr<AssetBundleDownload> Load(const std::string& path, int version) {
        auto download = AssetBundleDownload::LoadFromCacheOrDownload(server.Url(path), version);
        EXPECT_TRUE(TickUntil([&] { return download->isDone(); })) << path;
        return download;
    }
    // Compares the whole path, so requests for other bundles in the same test are not counted.
    std::size_t RequestsFor(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& request : server.Requests()) count += request.path == path ? 1 : 0;
        return count;
    }
};

}  // namespace

TEST(Caching, KeepsOneVersionPerAddressUnderAHashedKey) {
    // The address holds "..", "?" and "#", which would lead out of the folder or make an odd file
    // name if it were used as a path.
    const std::string url = "https://example.test/../../etc/passwd?x#y.enginebundle";
    EXPECT_TRUE(Caching::ready());
    EXPECT_FALSE(Caching::IsVersionCached(url, 1));
    ASSERT_TRUE(Caching::Store(url, 1, "one"));
    EXPECT_EQ(Caching::Read(url, 1), "one");

    // The address leaves no trace in the path: one folder named by 64 hex digits.
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(Caching::Root())) folders.push_back(entry.path());
    // Exactly one folder is expected under the root, so this also relies on the cache being empty
    // when the test begins.
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].filename().string(), Caching::Key(url));
    EXPECT_EQ(Caching::Key(url).size(), 64u);
    EXPECT_EQ(Caching::Key(url).find_first_not_of("0123456789abcdef"), std::string::npos);

    // Storing version 2 replaces version 1 of the same address. After that, a read of version 1
    // gives no value rather than the newer text.
    ASSERT_TRUE(Caching::Store(url, 2, "two"));
    EXPECT_FALSE(Caching::IsVersionCached(url, 1));
    EXPECT_EQ(Caching::Read(url, 2), "two");
    EXPECT_FALSE(Caching::Read(url, 1).has_value());

    EXPECT_TRUE(Caching::ClearCache());
    EXPECT_FALSE(Caching::IsVersionCached(url, 2));
    // Clearing must leave the cache usable, not just empty.
    EXPECT_TRUE(Caching::ready());
}

// Follows one address through three loads: version 3 from the server, version 3 again from the
// cache, then version 4 from the server.
TEST_F(BundleDownloadTest, DownloadsOnceAndThenServesThatVersionFromTheCache) {
    server.On("GET", "/popups.enginebundle", {200, BundleText("popups", {"Popups/Shop"})});
    auto first = Load("/popups.enginebundle", 3);
    EXPECT_EQ(first->error(), "");
    ASSERT_NE(first->assetBundle(), nullptr);
    EXPECT_FALSE(first->fromCache());
    EXPECT_NE(first->assetBundle()->LoadAsset("Popups/Shop"), nullptr);
    EXPECT_TRUE(Caching::IsVersionCached(server.Url("/popups.enginebundle"), 3));

    // The server's copy changes, but version 3 is what the cache holds.
    server.On("GET", "/popups.enginebundle", {200, BundleText("popups", {"Popups/Other"})});
    // Called without the Load helper on purpose: no frame is run, so isDone() on the next line
    // shows that a cache hit is complete as soon as it is returned.
    auto again = AssetBundleDownload::LoadFromCacheOrDownload(server.Url("/popups.enginebundle"), 3);
    EXPECT_TRUE(again->isDone());
    EXPECT_TRUE(again->fromCache());
    EXPECT_TRUE(again->assetBundle()->Contains("Popups/Shop"));
    // Still one request, so the changed reply on the server was not fetched at all.
    EXPECT_EQ(RequestsFor("/popups.enginebundle"), 1u);

    // A different version misses the cache. The request count goes from 1 to 2, the new content
    // arrives, and storing version 4 pushes version 3 out.
    auto newer = Load("/popups.enginebundle", 4);
    EXPECT_FALSE(newer->fromCache());
    EXPECT_TRUE(newer->assetBundle()->Contains("Popups/Other"));
    EXPECT_EQ(RequestsFor("/popups.enginebundle"), 2u);
    EXPECT_FALSE(Caching::IsVersionCached(server.Url("/popups.enginebundle"), 3));
}

TEST_F(BundleDownloadTest, ACorruptCachedCopyIsFetchedAgain) {
    const std::string url = server.Url("/b.enginebundle");
    // Cached under the right version but cut off inside a string, so it cannot be parsed. The load
    // must turn to the server instead of failing.
    ASSERT_TRUE(Caching::Store(url, 1, "{\"half a bundle"));
    server.On("GET", "/b.enginebundle", {200, BundleText("b", {"x"})});
    auto download = Load("/b.enginebundle", 1);
    EXPECT_EQ(download->error(), "");
    EXPECT_FALSE(download->fromCache());
    EXPECT_TRUE(download->assetBundle()->Contains("x"));
    // The good download has replaced the damaged text under the same version, so the next load can
    // use the cache.
    EXPECT_EQ(Caching::Read(url, 1), BundleText("b", {"x"}));
}

// Whatever the cause, a failed load ends with an error text, no bundle and no cache entry. A
// cached failure would be served again in place of a later good reply.
TEST_F(BundleDownloadTest, FailuresAreReportedAndNothingIsCached) {
    struct Case {
        const char* path;
        LoopbackHttpServer::Reply reply;
        const char* expected;
    };
    // The 500 reply carries a valid bundle, so the status alone must refuse it. The two 200
    // replies do the opposite: the status is fine and the content is not, first as HTML and then
    // as a format version that is not supported.
    std::vector<Case> cases = {
        {"/missing.enginebundle", {404, "not here"}, "HTTP status 404"},
        {"/error.enginebundle", {500, BundleText("e", {"x"})}, "HTTP status 500"},
        {"/html.enginebundle", {200, "<html>hello</html>"}, "the reply is not a bundle"},
        {"/bad.enginebundle", {200, R"({"bundleFormat": "zintar-asset-bundle", "formatVersion": 9})"}, "not supported"},
    };
    LoopbackHttpServer::Reply broken{200, BundleText("c", {"x"})};
    // Makes the server break off during the reply, so the client meets a closed connection instead
    // of a complete body.
    broken.breakAfter = 10;
    cases.push_back({"/broken.enginebundle", broken, "ConnectionClosed"});
    for (auto& c : cases) server.On("GET", c.path, c.reply);
    for (const auto& c : cases) {
        auto download = Load(c.path, 1);
        EXPECT_NE(download->error().find(c.expected), std::string::npos) << c.path << ": " << download->error();
        EXPECT_EQ(download->assetBundle(), nullptr) << c.path;
        EXPECT_FALSE(Caching::IsVersionCached(server.Url(c.path), 1)) << c.path;
    }

    // Nothing listens on a port once its server is gone.
    int port = 0;
    {
        LoopbackHttpServer gone;
        port = gone.Port();
    }
    auto refused = AssetBundleDownload::LoadFromCacheOrDownload(
        "http://127.0.0.1:" + std::to_string(port) + "/x.enginebundle", 1);
    ASSERT_TRUE(TickUntil([&] { return refused->isDone(); }));
    EXPECT_NE(refused->error().find("ConnectionRefused"), std::string::npos) << refused->error();

    // An unsupported scheme is reported through the same object as other failures, not by an
    // exception or a null pointer, so callers need a single error path.
    auto invalid = AssetBundleDownload::LoadFromCacheOrDownload("ftp://127.0.0.1/x.enginebundle", 1);
    ASSERT_TRUE(TickUntil([&] { return invalid->isDone(); }));
    EXPECT_FALSE(invalid->error().empty());
}

TEST_F(BundleDownloadTest, AReplyLongerThanAnyBundleIsRefused) {
    // 4096 bytes over the limit. The number in the expected message is MaxBytes written out, so
    // changing that constant means changing the text below as well.
    server.On("GET", "/huge.enginebundle", {200, std::string(engine::BundleDocument::MaxBytes + 4096, ' ')});
    auto download = Load("/huge.enginebundle", 1);
    EXPECT_NE(download->error().find("the reply is larger than 33554432 bytes"), std::string::npos) << download->error();
    EXPECT_FALSE(Caching::IsVersionCached(server.Url("/huge.enginebundle"), 1));
}

TEST_F(BundleDownloadTest, DisposingAnExchangeInFlightEndsItWithoutABundle) {
    LoopbackHttpServer::Reply held{200, BundleText("slow", {"x"})};
    // The server holds this reply back, which keeps the exchange open for as long as the test
    // needs.
    held.held = true;
    server.On("GET", "/slow.enginebundle", held);
    auto download = AssetBundleDownload::LoadFromCacheOrDownload(server.Url("/slow.enginebundle"), 1);
    // Two frames give the exchange time to start; it must still be waiting when it is disposed.
    zintar::testing::Frames(2);
    EXPECT_FALSE(download->isDone());
    // Takes effect within the call: no frame runs before the checks, which find the load done,
    // without a bundle, and no exchange left active in the HTTP client.
    download->Dispose();
    EXPECT_TRUE(download->isDone());
    EXPECT_EQ(download->assetBundle(), nullptr);
    EXPECT_EQ(download->error(), "disposed");
    EXPECT_EQ(net::HttpClient::ActiveCount(), 0u);
}
