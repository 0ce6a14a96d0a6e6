// Opening a page: every address is recorded; only a web address reaches the
// browser opener a desktop runner installs, and nothing is launched without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Application.h"

namespace {

TEST(OpenUrl, OnlyAWebAddressReachesTheInstalledOpenerAndEveryOneIsRecorded) {
    engine::Application::ResetForTests();
    engine::Application::OpenURL("https://zintar.example/privacy");  // no opener yet: only recorded
    std::vector<std::string> opened;
    engine::Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    const std::vector<std::string> refused = {"file:///etc/passwd", "javascript:alert(1)", "https://a b",
                                              "https://x\n--help", "", "ftp://zintar.example"};
    for (const auto& url : refused) engine::Application::OpenURL(url);
    engine::Application::OpenURL("http://zintar.example/a?b=c");
    engine::Application::OpenURL("https://zintar.example/privacy");
    EXPECT_EQ(opened, (std::vector<std::string>{"http://zintar.example/a?b=c", "https://zintar.example/privacy"}));
    EXPECT_EQ(engine::Application::OpenedURLs().size(), refused.size() + 3);
    engine::Application::ResetForTests();
    engine::Application::OpenURL("https://zintar.example/privacy");
    EXPECT_EQ(opened.size(), 2u) << "a reset forgets the opener";
}

}  // namespace
