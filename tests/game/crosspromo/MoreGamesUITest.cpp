/*
 * Plays the More Games button, the list it opens and the parental gate that stands before outgoing
 * links, by tapping nodes and letting time pass. A case usually fetches a feed into the global
 * __G__moreGamesData first and then puts the button on a root layer, since the button looks at
 * that data at intervals and not when it is made. Clicks take effect after a short bounce, and
 * pages open later still, so the waits between steps are part of what is checked. Popups are
 * children of the root with the newest last, which is how the helpers find the list and the gate
 * above it. Outcomes are read from node tags, the log, the trace of outgoing calls and the
 * server's hit counts.
 */
#include "game/crosspromo/MoreGamesUI.h"

#include "CrossPromoFixture.h"
#include "engine/text/Label.h"
#include "game/crosspromo/MoreGamesPopup.h"
#include "game/crosspromo/config_sidebar.h"

namespace sparkle {
namespace {

using testing::appRecord;
using testing::feedOf;
using testing::FeedServer;

class MoreGamesUITest : public testing::CrossPromoTest {
protected:
    // Three games with icons, click callbacks and pages; waits until the feed is fetched.
    std::shared_ptr<MoreGamesData> feedOfThree() {
        std::vector<std::string> records;
        const char* icons[] = {"pony-parlour.png", "cafe-cupcakes.png", "starlight-ballet.png"};
        for (int i = 1; i <= 3; ++i) {
            const std::string n = std::to_string(i);
            server.serveIcon("/icons/" + n + ".png", testing::iconPicture(icons[i - 1]));
            records.push_back(appRecord("Game " + n, server.url("/icons/" + n + ".png"),
                                        R"("url": "https://example.com/game/)" + n +
                                            R"(", "click_callback": ")" + server.url("/click/" + n) +
                                            R"(")"));
        }
        // Only the first game's callback has a reply registered; the other cases need no more than
        // the fact that a request was sent or counted.
        server.serve("/click/1", {200, "text/plain", "ok"});
        return fetched(feedOf(records));
    }
    std::shared_ptr<MoreGamesData> fetched(const std::string& feed, int status = 200) {
        server.serve("/feed", {status, "application/json", feed});
        auto data = MoreGamesData::create(server.url("/feed?app=test"));
        data->refresh();
        EXPECT_TRUE(settle(data));
        // The button reads the global object, so this has to be set before time passes on a scene
        // with a button. It is set after a failed fetch too, which the error case relies on.
        __G__moreGamesData = data;
        return data;
    }
    // The home's button on a running scene.
    std::shared_ptr<MoreGamesButton> homeButton() {
        std::shared_ptr<MoreGamesButton> button;
        // runRoot passes the layer to this function to be filled, so the button is carried out
        // through the captured variable. The root is kept because popups() looks through its
        // children.
        root = runRoot([&button](const std::shared_ptr<Layer>& layer) {
            button = MoreGamesUI::addButton(layer, MoreGamesUI::Placement::Home);
        });
        return button;
    }
    static std::string pictureOf(const ButtonLayer& button) {
        // The texture's key tells which picture is shown: a file path for a downloaded icon, or
        // the button's own artwork before that. A missing sprite or texture gives an empty string.
        auto sprite = button.getStateSprite("normal");
        return sprite && sprite->getTexture() ? sprite->getTexture()->key : std::string();
    }
    // The popups open on the root, newest last.
    std::vector<std::shared_ptr<SpriteLayer>> popups() const {
        std::vector<std::shared_ptr<SpriteLayer>> found;
        for (const auto& child : root->getChildren()) {
            // Popups are told from the root's other children by their z-order alone. A child at
            // that order which is no SpriteLayer would be listed as null.
            if (child->getZOrder() == POPUP_ZORDER) {
                found.push_back(std::dynamic_pointer_cast<SpriteLayer>(child));
            }
        }
        return found;
    }
    static std::shared_ptr<SpriteLayer> backgroundOf(const SpriteLayer& popup) {
        for (const auto& child : popup.getChildren()) {
            // Both the tag and the type have to match; a child with the tag but another type is
            // passed over and the search goes on.
            if (child->getTag() == config_popup::MORE_GAMES_BACKGROUND_TAG) {
                if (auto layer = std::dynamic_pointer_cast<SpriteLayer>(child)) {
                    return layer;
                }
            }
        }
        return nullptr;
    }
    // Finds a game's cell in the newest popup, with index counting from 1 in feed order. Each
    // missing step on the way gives null, so the caller has to check before using it. With the
    // gate open the newest popup is the gate, so cells must be fetched before that.
    std::shared_ptr<Node> cellOf(int index) const {
        auto shown = popups();
        if (shown.empty()) {
            return nullptr;
        }
        auto background = backgroundOf(*shown.back());
        auto sidebar =
            background ? background->getChildByTag<SidebarLayer>(config_popup::MORE_GAMES_LIST_TAG) : nullptr;
        return sidebar ? sidebar->container->getChildByTag(index) : nullptr;
    }
    std::string cached(const std::string& name) const { return MoreGamesData::iconFolder() + name; }

    FeedServer server;
    std::shared_ptr<Layer> root;
};

TEST_F(MoreGamesUITest, TheButtonSitsInItsSlotWithItsOwnSoundAndThrottle) {
    struct Case {
        MoreGamesUI::Placement placement;
        Vec2 corner;
        bool hidesBanner;
    };
    // The corner is the lower left one and the position is the centre, half of 130 further on each
    // axis. Home is therefore at (550, 77) and Show at (562, 135).
    const Case cases[] = {{MoreGamesUI::Placement::Home, {485, 12}, false},
                          {MoreGamesUI::Placement::Show, {497, 70}, true}};
    for (const Case& c : cases) {
        auto layer = Layer::create();
        auto button = MoreGamesUI::addButton(layer, c.placement);
        EXPECT_EQ(layer->getChildByTag(3), button);
        EXPECT_EQ(button->getZOrder(), 11);
        EXPECT_EQ(button->getTouchPriority(), 0);
        // Being the first to answer a touch means that nothing else on the layer can take the tap
        // before the button.
        EXPECT_EQ(layer->firstTouchResponder(), button);
        EXPECT_EQ(button->getContentSize(), (Size{130, 130}));
        EXPECT_EQ(button->getPosition(), (Vec2{c.corner.x + 65, c.corner.y + 65}));
        EXPECT_EQ(button->hideBannerAdOnPopup, c.hidesBanner);
        EXPECT_EQ(button->touchSound, "sfx/common/bottom icon click.mp3");
        EXPECT_FLOAT_EQ(button->minClickInterval, 1);
        EXPECT_TRUE(button->doClickHandlerOnTouchEnded);
        EXPECT_FLOAT_EQ(button->checkInterval, 3);
        EXPECT_FLOAT_EQ(button->revolveInterval, 5);
    }
}

TEST_F(MoreGamesUITest, AReadyFeedCyclesItsIconsEveryFiveSecondsInTheButtonsFirstSize) {
    // The data is ready before the button exists, yet the button must show its own picture until
    // its first check at 3 seconds.
    feedOfThree();
    auto button = homeButton();
    const std::string ownPicture = pictureOf(*button);
    EXPECT_NE(ownPicture.find("moregames/mg.png"), std::string::npos);
    // Stops just short of the 3 second check; the 0.1 seconds that follow carry the button over
    // it.
    wait(2.9f);
    EXPECT_EQ(pictureOf(*button), ownPicture);
    EXPECT_FALSE(button->getChildByTag(MoreGamesButton::ICON_FRAME_TAG));
    wait(0.1f);
    EXPECT_EQ(loggedCount("check More Games data ready -- true"), 1u);
    auto frame = button->getChildByTag(MoreGamesButton::ICON_FRAME_TAG);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->getZOrder(), 1000);
    EXPECT_EQ(frame->getPosition(), (Vec2{65, 65}));

    std::vector<std::string> shown{pictureOf(*button)};
    // Steps to 4.9 and then 5 seconds catch a change that comes early as well as one that is
    // missing. Three changes after the first icon go to 2.png, 3.png and back to 1.png.
    for (int i = 0; i < 3; ++i) {
        wait(4.9f);
        EXPECT_EQ(pictureOf(*button), shown.back()) << "changed early, step " << i;
        wait(0.1f);
        shown.push_back(pictureOf(*button));
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{cached("1.png"), cached("2.png"), cached("3.png"), cached("1.png")}));
    // Icons may differ in size from the button's artwork, and swapping them must not resize or
    // move the touch area.
    EXPECT_EQ(button->getContentSize(), (Size{130, 130}));
    EXPECT_EQ(button->getPosition(), (Vec2{485 + 65, 12 + 65}));
    // The check stopped once it passed.
    EXPECT_EQ(loggedCount("check More Games data ready -- true"), 1u);
    EXPECT_EQ(log.lines().end(),
              std::find(log.lines().begin(), log.lines().end(), "check More Games data ready -- false"));
}

// The data is in error from the start. Each check, at 3, 6 and 9 seconds, finds it not ready, logs
// so and starts a refresh, so the feed is requested once by the test and three times by the
// button.
TEST_F(MoreGamesUITest, AFailedFeedIsAskedToRefreshAtEveryCheckAndAPressSaysTryLater) {
    auto data = fetched("{}", 500);
    ASSERT_TRUE(data->hasError());
    auto button = homeButton();
    for (int check = 1; check <= 3; ++check) {
        wait(2.9f);
        // Just before check number n there have been n requests: the first fetch and one for each
        // check already past.
        EXPECT_EQ(server.hits("/feed"), check);
        wait(0.1f);
        EXPECT_TRUE(data->isRefreshing());
        // The refresh must be over before the next round, as a call during a running fetch sends
        // no request and the count would fall behind.
        ASSERT_TRUE(settle(data));
        EXPECT_EQ(server.hits("/feed"), check + 1);
        EXPECT_EQ(loggedCount("check More Games data ready -- false"), static_cast<size_t>(check));
    }
    tap(centreOf(*button));
    EXPECT_EQ(traced(R"(message-box "More Games" "Downloading More Games! Please try again later." "Ok")"),
              1u);
    // With no data to show, the press ends in the message box and must not open an empty list as
    // well.
    EXPECT_TRUE(popups().empty());
}

TEST_F(MoreGamesUITest, OfflineNothingIsSentAndAPressSaysTryLater) {
    __G__moreGamesData = MoreGamesData::create("");
    __G__moreGamesData->refresh();
    auto button = homeButton();
    wait(10);
    // Ten seconds hold the checks at 3, 6 and 9. Each asks for a refresh, but without an address
    // nothing may be sent.
    EXPECT_EQ(loggedCount("check More Games data ready -- false"), 3u);
    for (const std::string& line : traceLines()) {
        EXPECT_NE(line.rfind("http-get", 0), 0u) << line;
    }
    tap(centreOf(*button));
    EXPECT_EQ(traced(R"(message-box "More Games" "Downloading More Games! Please try again later." "Ok")"),
              1u);
}

TEST_F(MoreGamesUITest, TwoPressesWithinASecondCountOnce) {
    // Data without an address is never ready, so each press that counts leaves exactly one message
    // box to count.
    __G__moreGamesData = MoreGamesData::create("");
    auto button = homeButton();
    const std::string box =
        R"(message-box "More Games" "Downloading More Games! Please try again later." "Ok")";
    tap(centreOf(*button));
    wait(0.5f);
    tap(centreOf(*button));
    EXPECT_EQ(traced(box), 1u);
    // The third tap comes about 1.1 seconds after the first but only 0.6 after the second. It
    // counts, so a press that was ignored does not start the interval anew.
    wait(0.6f);
    tap(centreOf(*button));
    EXPECT_EQ(traced(box), 2u);

    // Ready: the first press opens the list, and the list then takes every touch.
    feedOfThree();
    auto ready = homeButton();
    wait(3.1f);
    tap(centreOf(*ready));
    // By now the list is open over the button, so the second tap falls on the list. A button still
    // reachable below it would open a second popup.
    wait(0.5f);
    tap(centreOf(*ready));
    wait(1);
    EXPECT_EQ(popups().size(), 1u);
}

TEST_F(MoreGamesUITest, AnEmptyListHidesTheButtonAndTheListSaysComingSoon) {
    auto data = fetched(R"({"apps": []})");
    ASSERT_TRUE(data->isReady());
    auto button = homeButton();
    // An empty list counts as ready, but the button finds that out at its first check, so it is
    // visible until then.
    EXPECT_TRUE(button->isVisible());
    wait(3.1f);
    EXPECT_FALSE(button->isVisible());
    // The icon frame is made at the check even with no icons to show, and must be hidden along
    // with the button.
    auto frame = button->getChildByTag(MoreGamesButton::ICON_FRAME_TAG);
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->isVisible());

    // The hidden button can no longer be tapped, so the list is built directly. With no games it
    // holds a label in the middle instead of the scrolling list.
    auto list = config_popup::createMoreGames([] {}, data);
    auto background = backgroundOf(*list);
    ASSERT_TRUE(background);
    auto soon = background->getChildByTag<Label>(config_popup::MORE_GAMES_COMING_SOON_TAG);
    ASSERT_TRUE(soon);
    EXPECT_EQ(soon->getString(), "Coming Soon...");
    EXPECT_EQ(soon->getStyle().family, "Marker Felt");
    EXPECT_FLOAT_EQ(soon->getStyle().size, 70);
    EXPECT_EQ(soon->getPosition(),
              (Vec2{background->getContentSize().width / 2, background->getContentSize().height / 2}));
    EXPECT_FALSE(background->getChildByTag(config_popup::MORE_GAMES_LIST_TAG));
}

TEST_F(MoreGamesUITest, TheListShowsEveryGameFirstAtTheTopWithItsIconNameAndButton) {
    auto data = feedOfThree();
    runRoot();
    auto list = config_popup::createMoreGames([] {}, data);
    auto background = backgroundOf(*list);
    ASSERT_TRUE(background);
    EXPECT_EQ(background->getTouchPriority(), 1);
    auto sidebar = background->getChildByTag<SidebarLayer>(config_popup::MORE_GAMES_LIST_TAG);
    ASSERT_TRUE(sidebar);
    EXPECT_EQ(sidebar->getContentSize(), (Size{522, 828}));
    EXPECT_EQ(sidebar->getPosition(), (Vec2{background->getContentSize().width / 2 - 7,
                                            background->getContentSize().height / 2 + 25}));
    EXPECT_EQ(sidebar->totalItems, 3);
    // Below the position of any cell, so the comparison for the first cell passes.
    float previousY = -1;
    // Goes through the cells from the last game to the first and expects each to lie higher than
    // the one before. As y grows upwards, that puts game 1 at the top.
    for (int i = 3; i >= 1; --i) {
        auto cell = sidebar->container->getChildByTag<SpriteLayer>(i);
        ASSERT_TRUE(cell);
        EXPECT_GT(cell->getPositionY(), previousY) << "record " << i << " is not above record " << i + 1;
        previousY = cell->getPositionY();
        auto name = cell->getChildByTag<Label>(config_popup::MORE_GAMES_NAME_TAG);
        ASSERT_TRUE(name);
        EXPECT_EQ(name->getString(), "Game " + std::to_string(i));
        auto icon = cell->getChildByTag<Sprite>(config_popup::MORE_GAMES_ICON_TAG);
        ASSERT_TRUE(icon && icon->getTexture());
        EXPECT_EQ(icon->getTexture()->key, cached(std::to_string(i) + ".png"));
        const Size cellSize = cell->getContentSize();
        // The icon's well is 114 wide, so 57 is its half, and it keeps 20 from the cell's left and
        // top edges: 77 in from the left and 77 down.
        EXPECT_EQ(icon->getPosition(), (Vec2{20 + 57, cellSize.height - 57 - 20}));
        auto get = cell->getChildByTag<ButtonLayer>(config_popup::MORE_GAMES_GET_TAG);
        ASSERT_TRUE(get);
        // The same margin of 20 applies to the right and bottom edges, with half the button's size
        // added to reach its centre.
        EXPECT_EQ(get->getPosition(), (Vec2{cellSize.width - 20 - get->getContentSize().width / 2,
                                            20 + get->getContentSize().height / 2}));
    }
}

TEST_F(MoreGamesUITest, AGameButtonSendsItsCallbackAtTheClickAndOpensItsPageLater) {
    feedOfThree();
    auto button = homeButton();
    wait(3.1f);
    tap(centreOf(*button));
    ASSERT_EQ(popups().size(), 1u);
    wait(0.3f);
    auto cell = cellOf(1);
    ASSERT_TRUE(cell);
    auto get = cell->getChildByTag<ButtonLayer>(config_popup::MORE_GAMES_GET_TAG);
    ASSERT_TRUE(get);
    // A touch on the cell beside the button does nothing.
    tap(cell->convertToWorldSpace({60, 20}));
    wait(0.5f);
    EXPECT_FALSE(logged("button 1 clicked"));

    tap(centreOf(*get));
    // One effect belongs to the tap on the home button and one to this tap. The tap beside the
    // button played none, or there would be three.
    EXPECT_EQ(traced(R"(effect "sfx/common/bottom icon click.mp3" loop=0)"), 2u);
    // The click waits for the bounce: nothing after 0.1 seconds, the click and its callback by
    // 0.25, and the page not until the 0.2 seconds after that. Sending the callback first gives it
    // time before the page takes the player out of the game.
    wait(0.1f);
    EXPECT_FALSE(logged("button 1 clicked"));
    wait(0.15f); // the bounce is over: the click
    EXPECT_TRUE(logged("button 1 clicked"));
    EXPECT_EQ(traced("http-get \"" + server.url("/click/1") + "\""), 1u);
    EXPECT_EQ(traced(R"(open-url "https://example.com/game/1")"), 0u);
    wait(0.2f);
    EXPECT_EQ(traced(R"(open-url "https://example.com/game/1")"), 1u);
    // The trace records the request when it is sent, but its arrival depends on the network, so
    // the server's count has to be waited for.
    EXPECT_TRUE(until([this] { return server.hits("/click/1") == 1; }));
    EXPECT_EQ(server.hits("/click/2"), 0);
}

// The gate's popup, and taps on its parts.
class ParentalGateTest : public MoreGamesUITest {
protected:
    // The newest popup is the gate only while one is open. After it closes this returns the popup
    // below, or null.
    std::shared_ptr<SpriteLayer> gate() const {
        auto shown = popups();
        return shown.empty() ? nullptr : shown.back();
    }
    void press(int tag) {
        // The key is looked up for each press, since the gate may have closed in between. A failed
        // ASSERT here leaves this helper and not the test that called it.
        auto key = gate() ? gate()->getChildByTag(tag) : nullptr;
        ASSERT_TRUE(key) << "no key " << tag;
        tap(centreOf(*key));
        frames(2);
    }
    void type(const std::string& digits) {
        for (char digit : digits) {
            // The digit keys have consecutive tags, so '7' is FIRST_DIGIT_TAG + 7.
            press(ParentalGate::FIRST_DIGIT_TAG + (digit - '0'));
        }
    }
    std::string right() const { return std::to_string(ParentalGate::lastQuestion().answer); }
    // Three digits that are not the answer.
    std::string wrongAnswer() const { return ParentalGate::lastQuestion().answer == 123 ? "124" : "123"; }
    // Reads the answer's boxes from left to right with "_" for an empty one, so "40_" means two
    // digits typed and one to go.
    std::string slots() const {
        std::string shown;
        for (int i = 0; i < ParentalGate::ANSWER_DIGITS; ++i) {
            auto slot = gate()->getChildByTag<Label>(ParentalGate::FIRST_SLOT_TAG + i);
            shown += slot && !slot->getString().empty() ? slot->getString() : "_";
        }
        return shown;
    }
};

TEST_F(ParentalGateTest, AGameButtonSendsNothingBeforeTheRightAnswerThenItsCallbackAndLaterItsPage) {
    feedOfThree();
    ParentalGate::setEnabled(true);
    auto button = homeButton();
    wait(3.1f);
    tap(centreOf(*button));
    wait(0.3f);
    // Taken before the gate opens, because cellOf() looks in the newest popup.
    auto get = cellOf(2) ? cellOf(2)->getChildByTag<ButtonLayer>(config_popup::MORE_GAMES_GET_TAG) : nullptr;
    ASSERT_TRUE(get);
    const std::string callback = "http-get \"" + server.url("/click/2") + "\"";
    const std::string page = R"(open-url "https://example.com/game/2")";

    enum class Reply { Wrong, Close, Beside, Right };
    // The right answer comes last, as it alone sends anything. The trace is not cleared between
    // rounds, so the replies before it are held to a count of 0 throughout.
    for (Reply reply : {Reply::Wrong, Reply::Close, Reply::Beside, Reply::Right}) {
        SCOPED_TRACE(static_cast<int>(reply));
        tap(centreOf(*get));
        // Long enough for the button's bounce and for the gate to open above the list, which makes
        // two popups.
        wait(0.5f);
        EXPECT_TRUE(logged("button 2 clicked"));
        ASSERT_EQ(popups().size(), 2u);
        auto text = gate()->getChildByTag<Label>(ParentalGate::QUESTION_TAG);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->getString(), ParentalGate::lastQuestion().text);
        // The click is logged already, but neither the callback nor the page may go while the
        // question stands.
        EXPECT_EQ(traced(callback), 0u);
        EXPECT_EQ(traced(page), 0u);
        switch (reply) {
        case Reply::Wrong:
            type(wrongAnswer());
            press(ParentalGate::ENTER_TAG);
            break;
        case Reply::Close:
            press(ParentalGate::CLOSE_TAG);
            break;
        case Reply::Beside:
            tap({5, 5});
            break;
        case Reply::Right:
            type(right());
            press(ParentalGate::ENTER_TAG);
            // The callback goes at the answer, the page a moment later.
            EXPECT_EQ(traced(callback), 1u);
            EXPECT_EQ(traced(page), 0u);
            break;
        }
        wait(0.25f);
        // Whichever reply was given, the gate is gone and the list remains. A wrong answer closes
        // it too, so the next round has to open a new one.
        EXPECT_EQ(popups().size(), 1u);
        EXPECT_EQ(traced(callback), reply == Reply::Right ? 1u : 0u);
        EXPECT_EQ(traced(page), reply == Reply::Right ? 1u : 0u);
        wait(0.5f);
    }
    EXPECT_TRUE(until([this] { return server.hits("/click/2") == 1; }));
    EXPECT_EQ(server.hits("/click/1") + server.hits("/click/3"), 0);
}

TEST_F(ParentalGateTest, OnlyTheWholeRightAnswerAndEnterLetTheLinkGo) {
    ParentalGate::setEnabled(true);
    // Steps: digits are typed, "<" deletes, "=" presses enter, "x" the close button, "o" taps
    // beside the panel, "p" taps the panel off the keys; "R" types the right answer, "W" a wrong one.
    const struct {
        // Notable rows: "R" without enter keeps the gate open. "R0" types a fourth digit, which
        // closes it without the link. "<R=" shows that deleting from empty boxes does no harm.
        // "R==" and "Rx=" press enter once more while the gate is closing: the first must not send
        // the link twice, and the second must not send it at all.
        const char* steps;
        bool open;  // the gate still asks
        int leaves; // how often the link went
    } cases[] = {
        {"R=", false, 1}, {"R", true, 0},     {"W=", false, 0},  {"=", false, 0},   {"R<=", false, 0},
        {"R0", false, 0}, {"7<R=", false, 1}, {"<R=", false, 1}, {"o", false, 0},   {"pR=", false, 1},
        {"x", false, 0},  {"R==", false, 1},  {"Rx=", false, 0}, {"R=o", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        // Each case gets a new root. The one for "R" ends with its gate still open, and that gate
        // must not keep the next from asking.
        root = runRoot();
        int leaves = 0;
        ParentalGate::guard(root, [&leaves] { ++leaves; });
        // Lets the gate finish opening before keys are pressed.
        wait(0.3f);
        ASSERT_EQ(popups().size(), 1u);
        auto panel = gate()->getChildByTag(ParentalGate::PANEL_TAG);
        ASSERT_TRUE(panel);
        for (const char* step = c.steps; *step; ++step) {
            switch (*step) {
            case 'R':
                type(right());
                break;
            case 'W':
                type(wrongAnswer());
                break;
            case '<':
                press(ParentalGate::DELETE_TAG);
                break;
            case '=':
                press(ParentalGate::ENTER_TAG);
                break;
            case 'x':
                press(ParentalGate::CLOSE_TAG);
                break;
            case 'o':
                tap({5, 5});
                break;
            case 'p':
                // Between the question and the answer's boxes.
                tap(panel->convertToWorldSpace({20, panel->getContentSize().height - 200}));
                break;
            default:
                // What is left is a digit, typed as it stands.
                type(std::string(1, *step));
            }
        }
        wait(0.3f);
        EXPECT_EQ(popups().size(), c.open ? 1u : 0u);
        EXPECT_EQ(leaves, c.leaves);
    }
}

TEST_F(ParentalGateTest, OneGateAsksAtATime) {
    ParentalGate::setEnabled(true);
    root = runRoot();
    int leaves = 0;
    ParentalGate::guard(root, [&leaves] { ++leaves; });
    // Adds 10 so that the total tells which link went: 1 for the first alone, 10 for the second,
    // 11 for both. The second request is dropped and not queued, so the result is 1.
    ParentalGate::guard(root, [&leaves] { leaves += 10; });
    wait(0.3f);
    EXPECT_EQ(popups().size(), 1u);
    EXPECT_TRUE(logged("parental gate is asking already"));
    type(right());
    press(ParentalGate::ENTER_TAG);
    wait(0.3f);
    EXPECT_EQ(leaves, 1);
    // Answered, it asks again when asked.
    ParentalGate::guard(root, [] {});
    wait(0.3f);
    EXPECT_EQ(popups().size(), 1u);
}

TEST_F(ParentalGateTest, TheBoxesShowWhatIsTypedAndDeleteTakesTheLastDigitBack) {
    ParentalGate::setEnabled(true);
    root = runRoot();
    ParentalGate::guard(root, [] {});
    wait(0.3f);
    EXPECT_EQ(slots(), "___");
    type("4");
    EXPECT_EQ(slots(), "4__");
    type("07");
    EXPECT_EQ(slots(), "407");
    press(ParentalGate::DELETE_TAG);
    EXPECT_EQ(slots(), "40_");
    // Two digits are left and delete is pressed three times, so the last press meets empty boxes
    // and must change nothing.
    press(ParentalGate::DELETE_TAG);
    press(ParentalGate::DELETE_TAG);
    press(ParentalGate::DELETE_TAG);
    EXPECT_EQ(slots(), "___");
}

TEST_F(ParentalGateTest, TheKeysAreLargeApartAndOnTheScreenOfEveryDevice) {
    ParentalGate::setEnabled(true);
    const struct {
        const char* name;
        TargetDevice device;
        Size frame;
        Size design;
    } devices[] = {
        {"iphone4", TargetDevice::IPhone, {640, 960}, {640, 960}},
        {"iphone5", TargetDevice::IPhone, {640, 1136}, {640, 1136}},
        {"ipad", TargetDevice::IPad, {1536, 2048}, {768, 1024}},
        {"iphone4 landscape", TargetDevice::IPhone, {960, 640}, {960, 640}},
        {"iphone5 landscape", TargetDevice::IPhone, {1136, 640}, {1136, 640}},
        {"ipad landscape", TargetDevice::IPad, {2048, 1536}, {1024, 768}},
    };
    for (const auto& device : devices) {
        SCOPED_TRACE(device.name);
        // The frame size, the globals and the design resolution are set in this order before the
        // root is made, because the gate is laid out from the canvas they result in. The iPad's
        // design size is half its frame, 768 by 1024 for 1536 by 2048.
        Director::instance().setFrameSize(device.frame);
        __G__initialiseGlobals(device.device);
        __G__setDesignResolutionSize(device.design.width, device.design.height);
        root = runRoot();
        ParentalGate::guard(root, [] {});
        wait(0.3f);
        ASSERT_EQ(popups().size(), 1u);
        const Rect canvas{__G__canvasOrigin.x, __G__canvasOrigin.y, __G__canvasSize.width,
                          __G__canvasSize.height};
        std::vector<Rect> keys;
        for (int tag = ParentalGate::FIRST_DIGIT_TAG; tag <= ParentalGate::ENTER_TAG; ++tag) {
            // The tags between the last digit and the delete key belong to no key. What remains is
            // ten digits, delete and enter, the 12 keys counted below.
            if (tag > ParentalGate::FIRST_DIGIT_TAG + 9 && tag < ParentalGate::DELETE_TAG) {
                continue;
            }
            auto key = gate()->getChildByTag(tag);
            ASSERT_TRUE(key) << tag;
            const Size size = key->getContentSize();
            // Converting both corners to world space takes in the scale of the node and its
            // parents, so the size checked is the one on the canvas and not the node's own.
            const Vec2 low = key->convertToWorldSpace({0, 0});
            const Vec2 high = key->convertToWorldSpace({size.width, size.height});
            const Rect box{low.x, low.y, high.x - low.x, high.y - low.y};
            EXPECT_GE(box.size.width, 88) << tag;
            EXPECT_GE(box.size.height, 88) << tag;
            EXPECT_TRUE(canvas.containsPoint({box.minX(), box.minY()}) &&
                        canvas.containsPoint({box.maxX(), box.maxY()}))
                << tag;
            // Each key is compared with those before it, which covers each pair once.
            for (const Rect& other : keys) {
                EXPECT_FALSE(box.intersects(other)) << tag;
            }
            keys.push_back(box);
        }
        EXPECT_EQ(keys.size(), 12u);
        // The question and the close button are on the screen and clear of the keys too.
        for (int tag : {ParentalGate::QUESTION_TAG, ParentalGate::CLOSE_TAG, ParentalGate::FIRST_SLOT_TAG}) {
            auto part = gate()->getChildByTag(tag);
            ASSERT_TRUE(part) << tag;
            const Size size = part->getContentSize();
            const Vec2 low = part->convertToWorldSpace({0, 0});
            const Vec2 high = part->convertToWorldSpace({size.width, size.height});
            const Rect box{low.x, low.y, high.x - low.x, high.y - low.y};
            EXPECT_TRUE(canvas.containsPoint({box.minX(), box.minY()}) &&
                        canvas.containsPoint({box.maxX(), box.maxY()}))
                << tag;
            for (const Rect& key : keys) {
                EXPECT_FALSE(box.intersects(key)) << tag;
            }
        }
        // The gate and its root go before the screen changes for the next device.
        root.reset();
    }
}

TEST_F(ParentalGateTest, AlsoGuardsTheRateUsLink) {
    // The number ends up as the id in the address expected below.
    __G__AppStoreID = "123";
    const std::string review =
        R"(open-url "itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=123")";
    for (bool gate : {false, true}) {
        SCOPED_TRACE(gate);
        ParentalGate::setEnabled(gate);
        root = runRoot();
        __G__showPopup(config_popup::createRateUs, root, false);
        wait(0.3f);
        // Fetched while the rating popup is the newest one; with the gate on, the tap puts another
        // above it.
        auto rate = popups().back()->getChildByTag(config_popup::ACTION_TAG);
        ASSERT_TRUE(rate);
        // The trace runs on through both rounds, so the difference is what counts: 1 more without
        // the gate, and none with it.
        const size_t before = traced(review);
        tap(centreOf(*rate));
        wait(0.6f);
        EXPECT_EQ(traced(review) - before, gate ? 0u : 1u);
        // The rating popup stays open in both rounds; the gate, still waiting for an answer, is
        // the second.
        EXPECT_EQ(popups().size(), gate ? 2u : 1u);
    }
}

TEST_F(ParentalGateTest, QuestionsAskForASumOfThreeDigitsInWords) {
    // Words exist for 0 to 99; outside that range, as for 100 and -1, the result is an empty
    // string. The others cover the single words, the teens, the plain tens and the hyphenated
    // numbers.
    const std::pair<int, const char*> words[] = {{0, "zero"},         {7, "seven"},      {13, "thirteen"},
                                                 {20, "twenty"},      {46, "forty-six"}, {90, "ninety"},
                                                 {99, "ninety-nine"}, {100, ""},         {-1, ""}};
    for (const auto& [number, said] : words) {
        EXPECT_EQ(ParentalGate::numberInWords(number), said) << number;
    }
    // The numbers vary from call to call, so many questions are drawn to hold the ranges to more
    // than one lucky pick.
    for (int i = 0; i < 300; ++i) {
        const ParentalGate::Question question = ParentalGate::makeQuestion();
        ASSERT_EQ(question.first % 10, 0);
        ASSERT_GE(question.first, 50);
        ASSERT_LE(question.first, 90);
        ASSERT_GE(question.second, 21);
        ASSERT_LE(question.second, 99);
        ASSERT_NE(question.second % 10, 0);
        ASSERT_EQ(question.answer, question.first + question.second);
        // The two ranges alone do not ensure this: 50 + 21 is 71, with two digits. Such pairs must
        // not be drawn, since the gate has exactly three boxes to fill; the largest sum is 90 + 99
        // = 189.
        ASSERT_EQ(std::to_string(question.answer).size(), static_cast<size_t>(ParentalGate::ANSWER_DIGITS));
        // For 90 and 46 the text is "Grown-ups only: what is ninety plus forty-six?" and the
        // answer 136. The numbers appear as words and not as digits.
        EXPECT_EQ(question.text, "Grown-ups only: what is " + ParentalGate::numberInWords(question.first) +
                                     " plus " + ParentalGate::numberInWords(question.second) + "?");
    }
}

} // namespace
} // namespace sparkle

namespace sparkle {
namespace {

TEST_F(MoreGamesUITest, TheGateIsOffUnlessTheConfigurationOrTheHostSwitchesItOn) {
    struct Case {
        const char* csv;
        bool host;
        bool on;
    };
    // Either side can switch the gate on and neither can switch it off for the other: a 0 in the
    // configuration does not undo the host's request. Without the key, or without a configuration,
    // the host alone decides. The row after the first two that are on expects it off again, so
    // initialise() must also clear an earlier setting.
    const Case cases[] = {
        {"appstore id,1,1,1\n", false, false},
        {"parentalGate,0\n", false, false},
        {"parentalGate,1\n", false, true},
        {"parentalGate,0\n", true, true},
        {nullptr, false, false},
        {nullptr, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csv ? c.csv : "no configuration");
        // The host's wish has to be set before initialise(), which combines it with the
        // configuration.
        ParentalGate::requestedByHost = c.host;
        if (c.csv) {
            auto config =
                ConfigCSV::createFromText(std::string("key,iPhone 4,iPhone 5,iPad\n") + c.csv, "app.csv");
            ASSERT_TRUE(config.ok());
            MoreGamesUI::initialise(&config.value());
        } else {
            MoreGamesUI::initialise(nullptr);
        }
        EXPECT_EQ(ParentalGate::isEnabled(), c.on);
        // The link guard is installed exactly when the gate is on, so popups with links need to
        // look only at the guard.
        EXPECT_EQ(static_cast<bool>(config_popup::linkGuard()), c.on);
    }
    // The flag is static and outlives the test, so it is put back for the ones that follow.
    ParentalGate::requestedByHost = false;
}

} // namespace
} // namespace sparkle

namespace sparkle {
namespace {

TEST_F(MoreGamesUITest, OnALandscapeScreenTheListAndItsCloseButtonStayOnTheCanvas) {
    auto data = feedOfThree();
    // Frame, globals and design resolution come before the list is created, as the list picks its
    // artwork folder and layout from them. Fetched data does not depend on the screen and can come
    // earlier.
    Director::instance().setFrameSize({1136, 640});
    __G__initialiseGlobals(TargetDevice::IPhone);
    __G__setDesignResolutionSize(1136, 640);
    ASSERT_TRUE(__G__isOrientationLandscape);
    EXPECT_EQ(config_popup::moreGamesFolder(), "moregames/landscape/i5/");
    auto list = config_popup::createMoreGames([] {}, data);
    auto background = backgroundOf(*list);
    ASSERT_TRUE(background);
    const Rect canvas{0, 0, __G__canvasSize.width, __G__canvasSize.height};
    // The background and the close button are direct children of the list, and their boxes are
    // compared with the canvas side by side, so a failure names the edge that was crossed.
    for (const auto& child : list->getChildren()) {
        if (child->getTag() == config_popup::MORE_GAMES_CLOSE_TAG ||
            child->getTag() == config_popup::MORE_GAMES_BACKGROUND_TAG) {
            const Rect box = __G__nodeRect(*child);
            EXPECT_GE(box.minX(), canvas.minX()) << child->getTag();
            EXPECT_GE(box.minY(), canvas.minY()) << child->getTag();
            EXPECT_LE(box.maxX(), canvas.maxX()) << child->getTag();
            EXPECT_LE(box.maxY(), canvas.maxY()) << child->getTag();
        }
    }
    auto sidebar = background->getChildByTag<SidebarLayer>(config_popup::MORE_GAMES_LIST_TAG);
    ASSERT_TRUE(sidebar);
    // In landscape the list is centred exactly, without the shift of -7 and 25 that the portrait
    // background needs.
    EXPECT_EQ(sidebar->getContentSize(), (Size{719, 430}));
    EXPECT_EQ(sidebar->getPosition(),
              (Vec2{background->getContentSize().width / 2, background->getContentSize().height / 2}));
}

TEST_F(MoreGamesUITest, AnIconThatIsNoPictureLeavesAnEmptyWellAndTheButtonsOwnPicture) {
    server.serve("/icons/fake.png", {200, "image/png", "<html>not a picture</html>"});
    auto data = fetched(feedOf({appRecord("Fake", server.url("/icons/fake.png"))}));
    // The file arrived with status 200 and a picture's content type, so the download counts as
    // done. That its content is no picture comes out when it is loaded for display, and both the
    // button and the list have to cope with it there.
    ASSERT_TRUE(data->isReady());
    auto button = homeButton();
    const std::string own = pictureOf(*button);
    wait(3.1f);
    // The check at 3 seconds finds the data ready, but the icon cannot be loaded, so the button
    // keeps its artwork instead of turning blank.
    EXPECT_EQ(pictureOf(*button), own);
    auto list = config_popup::createMoreGames([] {}, data);
    auto background = backgroundOf(*list);
    ASSERT_TRUE(background);
    auto sidebar = background->getChildByTag<SidebarLayer>(config_popup::MORE_GAMES_LIST_TAG);
    ASSERT_TRUE(sidebar);
    auto cell = sidebar->container->getChildByTag(1);
    ASSERT_TRUE(cell);
    auto well = cell->getChildByTag(config_popup::MORE_GAMES_ICON_TAG);
    ASSERT_TRUE(well);
    // The empty well keeps the size of an icon, 114 by 114, so the rest of the cell stays in
    // place.
    EXPECT_EQ(well->getContentSize(), (Size{114, 114}));
    auto name = cell->getChildByTag<Label>(config_popup::MORE_GAMES_NAME_TAG);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->getString(), "Fake");
}

} // namespace
} // namespace sparkle

namespace sparkle {
namespace {

TEST_F(MoreGamesUITest, LinksAndCallbacksOfOtherSchemesLeaveNothing) {
    server.serveIcon("/icons/1.png");
    auto data =
        fetched(feedOf({appRecord("Sly", server.url("/icons/1.png"),
                                  R"("url": "file:///etc/passwd", "click_callback": "file:///etc/hosts")")}));
    // The links are not looked at while the feed is read; they are refused when the button is
    // pressed, so the game still appears in the list.
    ASSERT_TRUE(data->isReady());
    auto button = homeButton();
    wait(3.1f);
    tap(centreOf(*button));
    wait(0.3f);
    auto cell = cellOf(1);
    ASSERT_TRUE(cell);
    auto get = cell->getChildByTag<ButtonLayer>(config_popup::MORE_GAMES_GET_TAG);
    ASSERT_TRUE(get);
    tap(centreOf(*get));
    // Covers the bounce, the callback and the later opening of the page, so that both have had
    // their chance to go.
    wait(1);
    EXPECT_TRUE(logged("button 1 clicked"));
    EXPECT_TRUE(logged("click callback file:///etc/hosts is not a web address, not sent"));
    EXPECT_EQ(traced(R"(open-url-refused "file:///etc/passwd")"), 1u);
    for (const std::string& line : traceLines()) {
        // The space after "open-url" matters: without it the prefix would also match the
        // "open-url-refused" entry that is expected above.
        EXPECT_NE(line.rfind("open-url ", 0), 0u) << line;
        EXPECT_EQ(line.find("file:///etc/hosts"), std::string::npos) << line;
    }
}

} // namespace
} // namespace sparkle

namespace sparkle {
namespace {

// The relative luminance of a straight sRGB colour, as contrast ratios are reckoned.
double luminance(Color4B c) {
    // Undoes the gamma of one channel, so that the weighted sum is taken over linear light. White
    // gives 1 and black gives 0.
    auto linear = [](uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

TEST_F(MoreGamesUITest, ComingSoonIsWhiteOnAPanelDarkEnoughToReadOnEveryDevice) {
    auto data = fetched(R"({"apps": []})");
    ASSERT_TRUE(data->isReady());
    const struct {
        const char* name;
        TargetDevice device;
        Size frame;
        Size design;
    } devices[] = {
        {"iphone4", TargetDevice::IPhone, {640, 960}, {640, 960}},
        {"iphone5", TargetDevice::IPhone, {640, 1136}, {640, 1136}},
        {"ipad", TargetDevice::IPad, {1536, 2048}, {768, 1024}},
    };
    for (const auto& device : devices) {
        SCOPED_TRACE(device.name);
        Director::instance().setFrameSize(device.frame);
        __G__initialiseGlobals(device.device);
        __G__setDesignResolutionSize(device.design.width, device.design.height);
        root = runRoot();
        __G__showPopup(
            [data](PopupDismiss close) { return config_popup::createMoreGames(std::move(close), data); },
            root, false);
        // The popup has to be fully open, as a frame rendered during its entrance would show other
        // colours and positions.
        wait(0.5f);
        auto list = popups();
        ASSERT_EQ(list.size(), 1u);
        auto background = backgroundOf(*list.back());
        ASSERT_TRUE(background);
        auto soon = background->getChildByTag<Label>(config_popup::MORE_GAMES_COMING_SOON_TAG);
        ASSERT_TRUE(soon);
        EXPECT_EQ(soon->getColor(), Color3B::white());

        // The screen with the label, and without it: what lies under each letter.
        const auto shot = Director::instance().renderFrame();
        ASSERT_TRUE(shot);
        // The pixels are copied before the second render, so the comparison does not depend on
        // whether the next frame reuses the same memory.
        const std::vector<uint32_t> withText(shot->pixels(), shot->pixels() + shot->width() * shot->height());
        soon->setVisible(false);
        const auto bare = Director::instance().renderFrame();
        ASSERT_EQ(bare->width(), shot->width());
        const Size size = soon->getContentSize();
        // World positions become screen positions by taking off the visible origin, where the
        // rendered picture starts.
        const Vec2 low = soon->convertToWorldSpace({0, 0}) - __G__visibleOrigin;
        const Vec2 high = soon->convertToWorldSpace({size.width, size.height}) - __G__visibleOrigin;
        int letters = 0;
        double lightestUnder = 0;
        // Picture rows run downwards while y runs upwards, so the label's top gives the first row.
        // With a height of 960 and a label from y 400 to 470, the rows are 490 to 560. Both ends
        // are held inside the picture.
        for (int y = std::max(0, static_cast<int>(shot->height() - high.y));
             y < std::min(shot->height(), static_cast<int>(shot->height() - low.y)); ++y) {
            for (int x = std::max(0, static_cast<int>(low.x));
                 x < std::min(shot->width(), static_cast<int>(high.x)); ++x) {
                const double text =
                    luminance(unpremultiply(withText[static_cast<size_t>(y * shot->width() + x)]));
                // Pure white has luminance 1. The limit of 0.9 leaves out the blended pixels at
                // the edges of letters, whose colour is partly the panel's.
                if (text < 0.9) {
                    continue; // not inside a letter
                }
                ++letters;
                // Keeps the lightest pixel found under a letter, since that is where white text is
                // hardest to read.
                lightestUnder = std::max(lightestUnder, luminance(unpremultiply(bare->pixel(x, y))));
            }
        }
        // Without letters nothing would be measured, lightestUnder would stay 0 and the contrast
        // would come out as 1.05 / 0.05 = 21, a pass that means nothing.
        ASSERT_GT(letters, 500);
        // The text counts as pure white with luminance 1. A ratio of 4.5 needs 1.05 / 4.5 - 0.05,
        // so the panel under the letters may have a luminance of about 0.183 at most.
        const double contrast = (1.0 + 0.05) / (lightestUnder + 0.05);
        EXPECT_GE(contrast, 4.5) << "the lightest pixel under the letters has luminance " << lightestUnder;
        root.reset();
    }
}

} // namespace
} // namespace sparkle
