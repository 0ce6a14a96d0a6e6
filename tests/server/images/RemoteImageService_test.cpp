/*
 * Downloads images from a loopback server through the image service and checks what reaches its
 * file cache. A request for a URL returns a download object at once; stepping frames drives it to
 * done, after which its error, bytes and origin can be read. A good network reply is written under
 * a file name derived from the URL, and a later load of that URL reads the file instead of asking
 * the server.
 */
#include "server/images/RemoteImageService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../connection/ConnectionFixture.h"
#include "platform/engine/Debug.h"

namespace {

using namespace Zintar;
using namespace zintar::testing;
using Reply = LoopbackHttpServer::Reply;
namespace fs = std::filesystem;

class RemoteImageTest : public ::testing::Test {
protected:
    RemoteImageTest() {
        service.routineRunner = std::make_shared<TestRoutineRunner>();
        service.Init();
    }
    static bool Done(const std::shared_ptr<RemoteImageDownload>& d) {
        return StepUntil([&] { return d->isDone(); }, {.frames = 0, .dt = 0.1f, .realSeconds = 20});
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    LoopbackHttpServer server;
    RemoteImageService service;
};

TEST_F(RemoteImageTest, TheFirstLoadComesFromTheNetworkAndTheNextFromTheFile) {
    server.On("GET", "/banner.png", Reply{200, "PNGDATA", {}, "image/png"});
    const std::string url = server.Url("/banner.png");
    auto first = service.getCachedDownload(url);
    ASSERT_TRUE(Done(first));
    EXPECT_EQ(first->error(), "");
    EXPECT_FALSE(first->fromCache());
    EXPECT_EQ(first->bytes(), "PNGDATA");
    const fs::path file = RemoteImageService::CacheFolder() / RemoteImageService::CacheFileName(url);
    EXPECT_EQ(Read(file), "PNGDATA");

    engine::LogCapture log;
    auto second = service.getCachedDownload(url);
    ASSERT_TRUE(Done(second));
    EXPECT_TRUE(second->fromCache());
    EXPECT_EQ(second->bytes(), "PNGDATA");
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(log.Contains("RemoteImageService - TRYING FROM CACHE " + url + "  file file://" + file.string()));
}

TEST_F(RemoteImageTest, ADamagedCacheFileIsDeletedAndTheNextLoadDownloadsAgain) {
    server.On("GET", "/a.png", Reply{200, "IMG", {}, "image/png"});
    const std::string url = server.Url("/a.png");
    const fs::path file = RemoteImageService::CacheFolder() / RemoteImageService::CacheFileName(url);
    // No download has run yet in this test, so the folder may not exist, and an ofstream does not
    // create one.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).close();  // an empty, damaged file
    auto broken = service.getCachedDownload(url);
    ASSERT_TRUE(Done(broken));
    // The load that meets the bad file fails and does not fall back to the network. Deleting the
    // file is what lets the following load find no cache entry and download.
    EXPECT_TRUE(broken->fromCache());
    EXPECT_NE(broken->error(), "");
    EXPECT_FALSE(fs::exists(file));
    auto fresh = service.getCachedDownload(url);
    ASSERT_TRUE(Done(fresh));
    EXPECT_FALSE(fresh->fromCache());
    EXPECT_EQ(Read(file), "IMG");
}

TEST_F(RemoteImageTest, OnlySuccessfulRepliesAreCached) {
    server.On("GET", "/missing.png", Reply{404, "not here"});
    // A status of 200 is not enough: an empty body counts as an error too, or the cache would gain
    // the kind of file that the test above treats as damaged.
    server.On("GET", "/empty.png", Reply{200, ""});
    for (const char* path : {"/missing.png", "/empty.png", "/unrouted.png"}) {
        SCOPED_TRACE(path);
        const std::string url = server.Url(path);
        auto d = service.getCachedDownload(url);
        ASSERT_TRUE(Done(d));
        EXPECT_NE(d->error(), "");
        EXPECT_FALSE(fs::exists(RemoteImageService::CacheFolder() / RemoteImageService::CacheFileName(url)));
    }
}

TEST_F(RemoteImageTest, UrlsThatShareTheirStartGetFilesOfTheirOwnInsideTheFolder) {
    // The 120 equal characters put the difference at the end of the URL, so a name made from only
    // the start of the URL would give both images one file.
    const std::string common = server.Url("/" + std::string(120, 'x'));
    server.On("GET", "/" + std::string(120, 'x') + "/one.png", Reply{200, "ONE"});
    server.On("GET", "/" + std::string(120, 'x') + "/two.png", Reply{200, "TWO"});
    auto one = service.getCachedDownload(common + "/one.png");
    auto two = service.getCachedDownload(common + "/two.png");
    ASSERT_TRUE(Done(one));
    ASSERT_TRUE(Done(two));
    auto twoAgain = service.getCachedDownload(common + "/two.png");
    ASSERT_TRUE(Done(twoAgain));
    EXPECT_TRUE(twoAgain->fromCache());
    EXPECT_EQ(twoAgain->bytes(), "TWO");
    // The second URL holds slashes and "..", and a name that kept them could point outside the
    // cache folder. The parent check shows that the name is a single path component.
    for (const std::string& url : {common + "/one.png", std::string("https://a/b?c=d/../../e+f"), std::string("x")}) {
        const std::string name = RemoteImageService::CacheFileName(url);
        EXPECT_EQ(name.find_first_of("/\\+"), std::string::npos) << name;
        EXPECT_EQ((RemoteImageService::CacheFolder() / name).parent_path(), RemoteImageService::CacheFolder());
    }
}

TEST_F(RemoteImageTest, OnlyHttpsOrLoopbackHttpIsFetched) {
    for (const char* url : {"http://example.com/x.png", "ftp://127.0.0.1/x.png", "file:///etc/passwd", ""}) {
        SCOPED_TRACE(url);
        auto d = service.getCachedDownload(url);
        // Refused at once: the download is done before any frame is stepped.
        EXPECT_TRUE(d->isDone());
        EXPECT_NE(d->error(), "");
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(RemoteImageTest, AssetsNameTheirUrl) {
    engine::LogCapture log;
    // With no bucket configured the missing id is logged as an error, yet a download is still
    // returned, with the asset path directly after the storage server.
    auto storage = service.LoadRemoteImage(AssetData(std::nullopt, AssetType::ServerImage, "events/b.png"));
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->url(), std::string(RemoteImageService::StorageServer) + "/events/b.png");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Cannot fetch image from storage, bucket Id is not defined"));
    EXPECT_EQ(service.LoadRemoteImage(AssetData(std::nullopt, AssetType::String, "x")), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                             "Attempting to loading remote image which is not of ServerImage type"));

    ConfigurationSource::Install(std::make_shared<FixedConfiguration>(
        nlohmann::json{{"connection", {{"storageBucketId", "bucket-7"}}}}));
    // Init runs again after the new configuration is installed, and the storage URL then ends in
    // the bucket id.
    service.Init();
    EXPECT_EQ(service.StorageUrl(), std::string(RemoteImageService::StorageServer) + "/bucket-7");
    server.On("GET", "/i.png", Reply{200, "I"});
    // An asset of type Image carries a full URL here and is fetched from it without the storage
    // prefix.
    auto image = service.LoadRemoteImage(AssetData(std::nullopt, AssetType::Image, server.Url("/i.png")));
    ASSERT_TRUE(Done(image));
    EXPECT_EQ(image->bytes(), "I");
}

}  // namespace
