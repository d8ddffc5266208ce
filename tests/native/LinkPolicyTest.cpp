/*
 * Checks which addresses may be opened outside the game and how they are handed over. openURL()
 * applies the rule first and passes only accepted addresses to a LinkOpener, logging the refused
 * ones. One opener here records addresses in a callback, and the other starts a real program,
 * tested with a harmless command.
 */
#include "native/LinkPolicy.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdlib.h>
#include <string>
#include <vector>

namespace sparkle {
namespace {

TEST(LinkPolicy, OnlyWebAndStoreSchemesOpen) {
    struct Case {
        const char* url;
        bool openable;
    };
    // The scheme is matched without regard to case and needs "://" with something after it. Spaces
    // and line breaks are refused anywhere, which also covers text before the scheme, such as a
    // leading option.
    const Case cases[] = {
        {"http://example.com/games?x=1", true},
        {"https://example.com", true},
        {"itms-apps://itunes.apple.com/app/id123456", true},
        {"HTTPS://example.com", true},
        {"https://", false},
        {"https:example.com", false},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"mailto:a@b.c", false},
        {"/usr/bin/xterm", false},
        {"-e https://example.com", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nrm", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(isOpenableURL(c.url), c.openable);
    }
}

TEST(LinkPolicy, RefusedLinkNeverReachesTheOpenerAndIsLogged) {
    std::vector<std::string> opened;
    LogCapture log;
    TracingLinkOpener opener([&opened](const std::string& url) { opened.push_back(url); });
    EXPECT_FALSE(openURL(opener, "file:///etc/passwd").ok());
    EXPECT_TRUE(openURL(opener, "https://example.com/more").ok());
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/more"});
    // The accepted link adds no line, so the only entry belongs to the refused one.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("file:///etc/passwd"), std::string::npos);
}

TEST(LinkPolicy, SystemOpenerPassesTheAddressAsOneArgumentWithoutAShell) {
    std::string pattern = (std::filesystem::path(testing::TempDir()) / "link-XXXXXX").string();
    const std::filesystem::path directory = ::mkdtemp(pattern.data());
    // "touch" makes a file named by its argument; a shell would instead run the inner command.
    const std::string name = "$(touch pwned);x";
    // Waiting for the child to exit means the file checks below cannot run before "touch" has
    // finished.
    SystemLinkOpener opener("touch", SystemLinkOpener::ChildWait::UntilExit);
    ASSERT_TRUE(opener.open((directory / name).string()).ok());
    EXPECT_TRUE(std::filesystem::exists(directory / name));
    // A relative path, because the inner command would have created its file in the current
    // directory of the test.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    std::filesystem::remove_all(directory);
}

TEST(LinkPolicy, MissingOpenerProgramIsAnError) {
    SystemLinkOpener opener("sparkle-no-such-opener", SystemLinkOpener::ChildWait::UntilExit);
    const Status opened = opener.open("https://example.com");
    // The error text is read only after the failure is certain.
    ASSERT_FALSE(opened.ok());
    EXPECT_NE(opened.error().find("sparkle-no-such-opener"), std::string::npos);
}

} // namespace
} // namespace sparkle
