// The sample feed that --demo-feed serves reads whole in the game: three named games, each with
// its generated icon, and click callbacks that the server answers.

#include "host/common/DemoFeedServer.h"

#include "CrossPromoFixture.h"

namespace sparkle {
namespace {

using DemoFeedTest = testing::CrossPromoTest;

TEST_F(DemoFeedTest, TheSampleFeedIsReadyWithThreeGamesAndTheirIcons) {
    auto server = DemoFeedServer::start(SPARKLE_ASSETS);
    ASSERT_TRUE(server.ok()) << server.error();
    // The feed address already carries its app query, so the format is joined on with "&" rather
    // than "?".
    auto data = MoreGamesData::create(server.value()->feedURL() + "&format=json");
    data->refresh();
    ASSERT_TRUE(settle(data));
    ASSERT_TRUE(data->isReady());
    const auto apps = data->apps();
    ASSERT_EQ(apps.size(), 3u);
    const char* names[] = {"Pony Parlour", "Caf\xC3\xA9 Cupcakes", "Starlight Ballet"};
    const char* icons[] = {"pony-parlour.png", "cafe-cupcakes.png", "starlight-ballet.png"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(apps[i].name, names[i]);
        // iconFolder() ends in a slash, so the file name is appended directly. Comparing the bytes
        // as well shows that the picture arrived whole.
        EXPECT_EQ(apps[i].iconFile, MoreGamesData::iconFolder() + icons[i]);
        EXPECT_EQ(testing::readWholeFile(apps[i].iconFile), testing::iconPicture(icons[i]));
        // rfind with position 0 can match only at the start, so 0 means the text begins with the
        // prefix and npos means it does not.
        EXPECT_EQ(apps[i].url.rfind("https://", 0), 0u);
        EXPECT_EQ(apps[i].clickCallback.rfind(server.value()->origin() + "/click?game=", 0), 0u);
    }

    bool answered = false;
    long status = 0;
    // The callback writes to two locals by reference, so the answer has to be awaited before the
    // test leaves this scope.
    HttpRequest click = Utils::sharedUtils().httpGet(apps[0].clickCallback,
                                                     [&](long code, const std::string&, const std::string&) {
                                                         answered = true;
                                                         status = code;
                                                     });
    ASSERT_TRUE(until([&answered] { return answered; }));
    EXPECT_EQ(status, 200);
}

TEST_F(DemoFeedTest, AMissingSampleFeedIsAnErrorThatNamesIt) {
    // The test never creates this folder, so start has no feed to read and must return an error
    // instead of a server.
    auto server = DemoFeedServer::start((writable / "nowhere").string());
    ASSERT_FALSE(server.ok());
    EXPECT_NE(server.error().find("feed.json"), std::string::npos) << server.error();
}

} // namespace
} // namespace sparkle
