// The promotion feed client: tag extraction, the shape of its requests, and whole feeds
// fetched from a real HTTP server on 127.0.0.1 through the curl backends, with the pictures
// downloaded into a writable directory of the test.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/desktop/curl_downloader.h"
#include "engine/desktop/curl_http_client.h"
#include "engine/headless/memory_settings_storage.h"
#include "engine/headless/recording_audio.h"
#include "engine/headless/recording_host.h"
#include "engine/headless/recording_links.h"
#include "engine/services/launch_options.h"
#include "engine/services/png_writer.h"
#include "engine/services/services.h"
#include "engine/services/settings_file.h"
#include "promotion/game_play.h"
#include "promotion/picture_bounds.h"
#include "promotion/promotion.h"
#include "tests/game/support/game_test.h"
#include "tests/game/support/real_network.h"
#include "tests/game/support/test_pictures.h"
#include "tests/support/http/loopback_http.h"

namespace game::test {
namespace {

using namespace engine;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// --- Tag extraction -----------------------------------------------------------------------

struct TagCase {
    // Doubles as the gtest parameter name, so it has to be unique in the table and hold nothing
    // but letters, digits and underscores.
    const char* name;
    std::string text;
    std::string tag;
    Strings expected;
};

// gtest finds this by argument-dependent lookup when it prints a parameter; without it a failing
// case would be shown as the raw bytes of the struct.
void PrintTo(const TagCase& c, std::ostream* os) {
    *os << c.name;
}

// The expected lists describe a plain text scan, not XML parsing. With the tag "name",
// <names>A</names> yields A, because a longer tag name with the same beginning matches at both
// ends. <name/>x</name> yields x, because the text is taken from the first '>' up to the next
// closing tag.
const TagCase kTagCases[] = {
    {"NoSuchTag", "<root><link>K</link></root>", "name", {}},
    {"EmptyText", "", "name", {}},
    {"InDocumentOrder", "<a><name>A</name><x/><name>B</name></a>", "name", {"A", "B"}},
    {"AttributeOnTheOpeningTag", "<name lang=\"en\">A</name>", "name", {"A"}},
    {"MissingClosingTagEndsTheExtraction", "<name>A</name><name>B<name>C", "name", {"A"}},
    {"OpeningTagWithoutItsEnd", "<name>A</name><name", "name", {"A"}},
    {"LongerTagNameWithTheSamePrefix", "<names>A</names><name>B</name>", "name", {"A", "B"}},
    {"SpacesAndLineBreaksKept", "<name>  A b\n\tc \r\n</name>", "name", {"  A b\n\tc \r\n"}},
    {"EntitiesAndCdataNotDecoded",
     "<name>Tom &amp; Jerry<![CDATA[<x>]]></name>",
     "name",
     {"Tom &amp; Jerry<![CDATA[<x>]]>"}},
    {"EmptyElement", "<link></link><link>K</link>", "link", {"", "K"}},
    {"NestedSameTagStopsAtTheFirstClosing", "<name>a<name>b</name>c</name>", "name", {"a<name>b"}},
    {"SelfClosingTagTakesTheTextUpToTheNextClosing", "<name/>x</name>", "name", {"x"}},
};

class TagExtraction : public ::testing::TestWithParam<TagCase> {};

TEST_P(TagExtraction, ContentsOfEveryElementVerbatim) {
    const TagCase& c = GetParam();
    EXPECT_EQ(Promotion::getData(c.text, c.tag), c.expected);
}

// Names each instance after its row, as in
// Feeds/TagExtraction.ContentsOfEveryElementVerbatim/EmptyText, so a filter can run a single case.
INSTANTIATE_TEST_SUITE_P(Feeds, TagExtraction, ::testing::ValuesIn(kTagCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Feeds ---------------------------------------------------------------------------------

struct Game {
    std::string name, image, link;
};

// The texts go in as they are, without escaping, so a test can put markup, line breaks or odd
// addresses into a feed. Each game adds one name, one image and one link, which keeps the three
// lists the same length and lets the client pair them by position.
std::string moreAppsFeed(const std::vector<Game>& games) {
    std::string feed = "<?xml version=\"1.0\"?>\n<games>\n<showAd>1</showAd>\n";
    for (const Game& g : games)
        feed += "<game><name>" + g.name + "</name><image>" + g.image + "</image><link>" + g.link +
                "</link></game>\n";
    return feed + "</games>\n";
}

// Takes a varying number of names but exactly one portrait, one landscape and one link, so a test
// can give the banner fewer names than it has pictures.
std::string bannerFeed(const Strings& names, const std::string& portrait,
                       const std::string& landscape, const std::string& link) {
    std::string feed = "<banner><showAd>1</showAd>";
    for (const std::string& n : names) feed += "<name>" + n + "</name>";
    return feed + "<portrait>" + portrait + "</portrait><landscape>" + landscape +
           "</landscape><link>" + link + "</link></banner>";
}

/// Bytes of a small PNG picture of one colour.
std::string pngBytes(const fs::path& scratch, std::uint8_t red) {
    FrameImage image;
    image.width = 8;
    image.height = 6;
    // 8 * 6 * 4 = 192 bytes, four per pixel. Starting from 255 makes the picture opaque, and the
    // loop below then overwrites just the red byte of each pixel, at offsets 0, 4, 8 and so on.
    image.rgba.assign(8 * 6 * 4, 255);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) image.rgba[i] = red;
    std::string error;
    fs::path file = scratch / ("picture" + std::to_string(red) + ".png");
    // An EXPECT, because gtest's ASSERT macros return without a value and do not compile in a
    // function that returns a string.
    EXPECT_TRUE(writePngFile(file.string(), image, error)) << error;
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // Callers pass the downloads directory as scratch. A picture left there would turn up in
    // downloadedFiles() and break the tests that compare the exact listing.
    fs::remove(file);
    return bytes.str();
}

// The marker "<missing>" keeps a file that was never written apart from one that is there but
// empty, since both would otherwise read as "".
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// The maker's promotion server, played on 127.0.0.1: it answers each path with what the test
/// put there (404 otherwise), counts the requests, and can hold a path's answers until
/// released.
class FeedServer {
  public:
    // One catch-all GET handler serves every path, and answer() looks the path up in the maps. The
    // handler captures this, which works because http_ is the last member: the maps already exist
    // when the server starts taking requests.
    FeedServer()
        : http_([this](httplib::Server& s) {
              s.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
                  answer(req.path, res);
              });
          }) {}

    std::string base() const { return http_.base(); }
    std::string url(const std::string& path) const { return http_.url(path); }

    // Replaces what the path answered before. A request already held on the path gets the new
    // answer too, because answer() looks up the route after its wait.
    void serve(const std::string& path, std::string body, int status = 200) {
        auto lock = http_.lock();
        routes_[path] = {status, std::move(body)};
    }
    // Has to be called before the request is sent. A request that has already passed the wait in
    // answer() is not held back any more.
    void hold(const std::string& path) {
        auto lock = http_.lock();
        held_.insert(path);
    }
    void release(const std::string& path) {
        {
            // The inner scope gives the lock up before changed() is called, so a handler waiting
            // in answer() can take it at once and look at held_ again.
            auto lock = http_.lock();
            held_.erase(path);
        }
        http_.changed();
    }
    /// Requests the server has received for `path` (held ones included).
    int requests(const std::string& path) const {
        auto lock = http_.lock();
        // Looked up with find() because the method is const and operator[] would add an entry; a
        // path nobody asked for counts as 0.
        auto it = hits_.find(path);
        return it == hits_.end() ? 0 : it->second;
    }

  private:
    struct Route {
        // A default Route is the answer for a path nothing was served on: 404 with an empty body.
        int status = 404;
        std::string body;
    };
    // Runs on the server's side while the test runs frames, so the maps are touched under the lock
    // alone. The order is count, wait, look up, unlock, reply.
    void answer(const std::string& path, httplib::Response& res) {
        auto lock = http_.lock();
        // Counted before the wait, so a test can see through requests() that a held request has
        // arrived and only then decide what to release.
        ++hits_[path];
        // The limit keeps a path that is never released from blocking the server for good. The
        // result of the wait is not looked at: after ten seconds the request is answered like one
        // that was released.
        http_.waitFor(lock, 10s, [&] { return !held_.count(path); });
        auto it = routes_.find(path);
        // A copy, because once the lock is gone serve() may replace the entry while the reply is
        // still being filled in.
        Route route = it == routes_.end() ? Route{} : it->second;
        lock.unlock();
        res.status = route.status;
        res.set_content(route.body, "application/octet-stream");
    }

    // Guarded by http_.lock().
    std::map<std::string, Route> routes_;
    // Counts add up for the life of the server, which is one test, so a test that repeats a call
    // expects the running total.
    std::map<std::string, int> hits_;
    std::set<std::string> held_;
    engine::test::LoopbackHttp http_;  // last: stopped before the state it serves goes
};

/// The game's services with the real curl network, the settings in memory and a writable
/// directory "downloads/" inside the test's own folder, so that anything written beside it
/// shows. The promotion client is made afresh for each test.
class FeedOverNetwork : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // The client is a singleton that would carry its lists and its count of finished tasks
        // from one test into the next. Deleting it and clearing the pointer lets finished() start
        // from zero.
        delete Promotion::s_instance;
        Promotion::s_instance = nullptr;
        // Set before the network is built, since its options take this path as the place for
        // downloaded files.
        downloads = dataDir() + "downloads/";
        fs::create_directories(downloads);

        net = std::make_unique<RealNetwork>(RealNetwork::Options{downloads, makeStorage(), 3s});
        http = net->http;
        links = net->links;
        // Points the promotion client at the loopback server. It has to happen before the first
        // call that asks for a feed, or the request would go to the built-in address.
        setLaunchOptions({server.base(), ""});
    }

    // The order matters: the scenes go first, then the network, then the promotion client, while
    // the loopback server lives on as a member of the fixture until the threads that talk to it
    // have been joined. The launch options are global, so they are put back for the next test.
    void TearDown() override {
        director.reset();
        net.reset();                   // the HTTP client's thread is joined here
        delete Promotion::s_instance;  // and its downloader's here
        Promotion::s_instance = nullptr;
        setLaunchOptions({});
        GameTest::TearDown();
    }

    /// Where the settings live: in memory, unless a fixture wants them on disk.
    virtual std::unique_ptr<SettingsStorage> makeStorage() {
        // Called from SetUp() and not from a constructor, so the override of a derived fixture is
        // the one that runs.
        return std::make_unique<MemorySettingsStorage>();
    }

    /// Runs frames, waiting on the network between them, until `done` holds (five seconds
    /// of wall time at most).
    bool runUntil(const std::function<bool()>& done) { return net->runUntil(driver, done); }
    // Counts failed picture tasks as well as successful ones, so waiting on it shows that a batch
    // has ended, not that its files exist.
    std::int32_t finished() const { return Promotion::shared()->finishedTasks(); }
    /// Asks for the more-apps feed and waits for `pictures` finished picture tasks and for
    /// every request to end: the screen may have asked for the feed too, and a second batch's
    /// picture that lands late would rewrite a file the first one already bounded.
    bool fetchMoreApps(int pictures) {
        Promotion::shared()->callforMoreApps();
        // The count is cumulative over the life of the client, so a second fetch in one test
        // passes the sum, as in 11 + 2. The comparison is >= because a feed the screen asked for
        // on its own may add tasks.
        return runUntil([&] { return finished() >= pictures && net->quiet(); });
    }
    /// Waits until the client got answers to the requests it sent (success or not).
    bool answered() {
        // Looks at the HTTP client alone. A test that also needs the pictures to be in waits on
        // finished(), or on net->quiet() as fetchMoreApps() does.
        return runUntil([&] { return http->pendingCount() == 0; });
    }
    /// Files in the writable directory, sorted.
    Strings downloadedFiles() const {
        Strings names;
        for (const auto& e : fs::directory_iterator(downloads))
            names.push_back(e.path().filename().string());
        // Directory iteration has no set order. The sort is by character, so with eleven files the
        // order is moregameName0.jpg, moregameName1.jpg, moregameName10.jpg, moregameName2.jpg and
        // so on.
        std::sort(names.begin(), names.end());
        return names;
    }
    /// Entries of the test folder around the writable directory.
    Strings besideDownloads() const {
        // Left in directory order, which is enough for its callers: they expect the single entry
        // "downloads", and a second entry would mean that something was written outside it.
        Strings names;
        for (const auto& e : fs::directory_iterator(dataDir()))
            names.push_back(e.path().filename().string());
        return names;
    }
    /// Keys of the settings store, sorted.
    static Strings storedKeys() {
        Strings keys;
        for (const SettingsEntry& e : Services::settings().entries()) keys.push_back(e.key);
        return keys;
    }
    /// The more-apps screen over a running host layer, its first page in.
    GamePlay* openScreen() {
        FileLookup::instance().setSearchPaths(
            {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"});
        Scene* scene = Scene::create();
        Layer* host = Layer::create();
        scene->addChild(host);
        // The screen hangs in the scene handed to the director, so the returned pointer is good
        // only while that scene lives. A test that opens the screen twice has to use the pointer
        // of the latest call.
        GamePlay* screen = GamePlay::scene(1, 2);
        host->addChild(screen, 31);
        director.runWithScene(scene);
        driver.advance(1.0);
        return screen;
    }
    // Also serves a body for each image address, so a feed made of these games can be fetched
    // straight away. games(2) gives "Game 0" and "Game 1" with links ending in game.0 and game.1.
    // The bodies are short texts, not decodable pictures; tests that show tiles serve a real PNG
    // on the same paths afterwards.
    std::vector<Game> games(int count) {
        std::vector<Game> out;
        for (int i = 0; i < count; ++i) {
            std::string n = std::to_string(i);
            out.push_back(
                {"Game " + n, server.url("/img/" + n + ".png"), "market://details?id=game." + n});
            server.serve("/img/" + n + ".png", "picture " + n);
        }
        return out;
    }

    // Declared before net, so it is destroyed after it and is still there for requests in flight.
    FeedServer server;
    std::string downloads;
    // Borrowed from net, like links below; both pointers dangle once TearDown() has reset net.
    CurlHttpClient* http = nullptr;
    RecordingLinks* links = nullptr;
    std::unique_ptr<RealNetwork> net;

  private:
};

TEST_F(FeedOverNetwork, BigBannerStoresTwoNamesTheLinkAndDownloadsBothPictures) {
    server.serve("/mobileGameAd.xml",
                 bannerFeed({"A", "B"}, server.url("/p.jpg"), server.url("/l.jpg"), "K"));
    server.serve("/p.jpg", "portrait bytes");
    server.serve("/l.jpg", "landscape bytes");
    Promotion::shared()->callForLinks();
    // Two tasks, one for the portrait and one for the landscape picture.
    ASSERT_TRUE(runUntil([&] { return finished() == 2; }));

    EXPECT_EQ(text("gameName0"), "A");
    EXPECT_EQ(text("gameName1"), "B");
    EXPECT_EQ(text("BiggBannerlinkget0"), "K");
    // The files are numbered by picture, portrait 0 and landscape 1, and do not take the names "A"
    // and "B" from the feed.
    EXPECT_EQ(fileText(downloads + "gameName0.jpg"), "portrait bytes");
    EXPECT_EQ(fileText(downloads + "gameName1.jpg"), "landscape bytes");
    // The settings key ends in .png although the file it points to ends in .jpg. The more-apps
    // keys end in .jpg, so the two forms must not be mixed up.
    EXPECT_EQ(text("ImagePathgameName0.png"), downloads + "gameName0.jpg");
    EXPECT_EQ(text("ImagePathgameName1.png"), downloads + "gameName1.jpg");
    // Settings keys are matched letter for letter, so the spelling here has to stay exactly as the
    // client writes it.
    for (const char* key : {"downloadBigBanner", "downloadComplete1gameName0",
                            "downloadComplete1gameName1", "internetoff", "laodingImages"})
        EXPECT_TRUE(flag(key)) << key;
    EXPECT_FALSE(flag("downloadmoreapps"));
    EXPECT_NE(text("rulesloadBiggerBannerResponce").find("<name>A</name>"), std::string::npos);

    // Its pictures are in: the next call sends nothing.
    Promotion::shared()->callForLinks();
    // Nothing may be pending after the second call, and the count of 1 below shows that no new
    // request reached the server: the stored downloadBigBanner flag made the client skip it.
    ASSERT_TRUE(answered());
    EXPECT_EQ(server.requests("/mobileGameAd.xml"), 1);
}

TEST_F(FeedOverNetwork, BigBannerWithOneNameStoresNoSecondName) {
    // Seeds a value the new feed has to overwrite. Without it the test could not tell a cleared
    // name from one that was never there.
    Services::settings().setString("gameName1", "from an older feed");
    server.serve("/mobileGameAd.xml",
                 bannerFeed({"Only"}, server.url("/p.jpg"), server.url("/l.jpg"), "K"));
    server.serve("/p.jpg", "p");
    server.serve("/l.jpg", "l");
    Promotion::shared()->callForLinks();
    ASSERT_TRUE(runUntil([&] { return finished() == 2; }));
    EXPECT_EQ(text("gameName0"), "Only");
    // The fallback "absent" separates the two outcomes: getting "" means that the key exists and
    // was emptied, not that it was removed.
    EXPECT_EQ(text("gameName1", "absent"), "");
    EXPECT_EQ(downloadedFiles(), (Strings{"gameName0.jpg", "gameName1.jpg"}));
}

TEST_F(FeedOverNetwork, AttributesMissingClosingTagsAndVerbatimContents) {
    const std::string name0 = "\n  Pony &amp; Friends <![CDATA[2]]>  ";
    // Two names and two images are closed, but only one link, so the lists hold 2, 2 and 1
    // entries. The attributes on the opening tags must not end up in the contents, and the blanks
    // around the first link must stay.
    std::string feed = "<games><game id=\"1\"><name kind=\"title\">" + name0 +
                       "</name>"
                       "<image size=\"big\">" +
                       server.url("/img/0.png") +
                       "</image>"
                       "<link rel=\"store\"> market://details?id=pony </link></game>"
                       "<game><name>Unclosed</name><image>" +
                       server.url("/img/1.png") + "</image><link>broken";
    server.serve("/img/0.png", "zero");
    server.serve("/img/1.png", "one");
    server.serve("/mobileGameAd2.xml", feed);
    ASSERT_TRUE(fetchMoreApps(2));

    EXPECT_EQ(text("moregameName0"), name0);
    EXPECT_EQ(text("moregameName1"), "Unclosed");
    // The second game's link has no closing tag: the feed lists one link, and the second
    // game gets none rather than a link of an older feed.
    EXPECT_EQ(text("moregamelinkget0"), " market://details?id=pony ");
    EXPECT_EQ(text("moregamelinkget1", "absent"), "");
    EXPECT_EQ(text("rulesloadMoreAppResponce"), feed);
    EXPECT_EQ(downloadedFiles(), (Strings{"moregameName0.jpg", "moregameName1.jpg"}));
}

TEST_F(FeedOverNetwork, TwelveGamesStoreTwelveNamesAndLinksButElevenPictures) {
    server.serve("/mobileGameAd2.xml", moreAppsFeed(games(12)));
    ASSERT_TRUE(fetchMoreApps(11));
    ASSERT_TRUE(answered());

    // Names and links are checked for all twelve games, while the loop below stops at index 10:
    // the client fetches pictures for tiles 0 to 10 only, so /img/11.png is never requested.
    for (int i = 0; i < 12; ++i) {
        std::string n = std::to_string(i);
        EXPECT_EQ(text(("moregameName" + n).c_str()), "Game " + n);
        EXPECT_EQ(text(("moregamelinkget" + n).c_str()), "market://details?id=game." + n);
    }
    Strings expected;
    for (int i = 0; i < 11; ++i) {
        std::string n = std::to_string(i);
        expected.push_back("moregameName" + n + ".jpg");
        EXPECT_EQ(fileText(downloads + "moregameName" + n + ".jpg"), "picture " + n);
        EXPECT_EQ(text(("ImagePathmoregameName" + n + ".jpg").c_str()),
                  downloads + "moregameName" + n + ".jpg");
        EXPECT_TRUE(flag(("downloadCompletemoregameName" + n).c_str())) << n;
    }
    // The list was built in numeric order, whereas downloadedFiles() sorts by character and puts
    // 10 before 2.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(downloadedFiles(), expected);
    EXPECT_EQ(server.requests("/img/11.png"), 0);
    EXPECT_TRUE(flag("downloadmoreapps"));
    EXPECT_TRUE(flag("internetoff"));
}

TEST_F(FeedOverNetwork, BodyIsCutAtItsFirstZeroByte) {
    std::vector<Game> all = games(2);
    std::string first = moreAppsFeed({all[0]});
    // The zero byte is built as std::string(1, '\0') because appending the literal "\0" would add
    // nothing. Game 1 stands after it, so the client must never see that game.
    std::string body = first + std::string(1, '\0') + moreAppsFeed({all[1]});
    server.serve("/mobileGameAd2.xml", body);
    ASSERT_TRUE(fetchMoreApps(1));
    ASSERT_TRUE(answered());
    EXPECT_EQ(text("rulesloadMoreAppResponce"), first);
    EXPECT_EQ(text("moregameName0"), "Game 0");
    // Here the key must not exist at all, unlike a missing link in a list of two games, which is
    // stored as an empty text.
    EXPECT_EQ(text("moregameName1", "absent"), "absent");
    EXPECT_EQ(downloadedFiles(), Strings{"moregameName0.jpg"});
}

TEST_F(FeedOverNetwork, SecondRequestInFlightIsSentAndBothAnswersAreUsed) {
    server.serve("/mobileGameAd2.xml", moreAppsFeed(games(3)));
    // Held before the first call, so that the second call is certain to be made while the first is
    // still unanswered.
    server.hold("/mobileGameAd2.xml");
    Promotion::shared()->callforMoreApps();
    ASSERT_TRUE(runUntil([&] { return server.requests("/mobileGameAd2.xml") == 1; }));
    Promotion::shared()->callforMoreApps();  // the first one has not been answered
    ASSERT_TRUE(runUntil([&] { return server.requests("/mobileGameAd2.xml") == 2; }));
    server.release("/mobileGameAd2.xml");
    // The client does not merge the two answers: 2 answers with 3 pictures each make 6 tasks, and
    // each picture is requested twice.
    ASSERT_TRUE(runUntil([&] { return finished() == 6; }));  // three pictures per answer
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(server.requests("/img/" + std::to_string(i) + ".png"), 2) << i;
    EXPECT_TRUE(flag("downloadmoreapps"));
}

TEST_F(FeedOverNetwork, OverlappingBatchesReportToTheHandlersInstalledLast) {
    std::vector<Game> all = games(11);
    server.serve("/mobileGameAd2.xml", moreAppsFeed(all));
    server.serve("/mobileGameAd.xml",
                 bannerFeed({"A", "B"}, server.url("/p.jpg"), server.url("/l.jpg"), "K"));
    server.serve("/p.jpg", "p");
    server.serve("/l.jpg", "l");
    // Every picture of both batches is held, so none can finish before the second batch has
    // installed its handlers.
    for (int i = 0; i < 11; ++i) server.hold("/img/" + std::to_string(i) + ".png");
    server.hold("/p.jpg");
    server.hold("/l.jpg");

    Promotion::shared()->callforMoreApps();
    // The client stores the path of a picture before the download ends. Index 10 is the last
    // picture of the batch, so a path there shows that the whole feed has been worked through.
    ASSERT_TRUE(runUntil([&] { return !text("ImagePathmoregameName10.jpg").empty(); }));
    Promotion::shared()->callForLinks();
    ASSERT_TRUE(runUntil([&] { return !text("ImagePathgameName1.png").empty(); }));
    // Guards the setup: had a task finished already, its result would have gone to the more-apps
    // handlers and the checks below would prove nothing.
    ASSERT_EQ(finished(), 0);
    for (int i = 0; i < 11; ++i) server.release("/img/" + std::to_string(i) + ".png");
    server.release("/p.jpg");
    server.release("/l.jpg");
    // 11 more-apps pictures and 2 banner pictures.
    ASSERT_TRUE(runUntil([&] { return finished() == 13; }));

    EXPECT_TRUE(flag("downloadBigBanner"));
    // With true as the fallback, a false result means that false is really stored and not that the
    // key is missing. The banner handlers were installed last and took the reports, so the
    // more-apps batch is never marked complete although its files are there.
    EXPECT_FALSE(flag("downloadmoreapps", true));
    EXPECT_FALSE(flag("downloadCompletemoregameName0", true));
    EXPECT_EQ(downloadedFiles().size(), 13u);  // the pictures themselves all arrived
    // Until a later more-apps batch, the feed is asked for again.
    Promotion::shared()->callforMoreApps();
    ASSERT_TRUE(runUntil([&] { return server.requests("/mobileGameAd2.xml") == 2; }));
}

TEST_F(FeedOverNetwork, ErrorHandlerActsForTheFirstAndSecondFinishedTaskOnly) {
    Services::settings().setBool("downloadBigBanner",
                                 true);  // as a finished banner batch leaves it
    std::vector<Game> failing;
    for (int i = 0; i < 3; ++i) {
        std::string n = std::to_string(i);
        failing.push_back({"G" + n, server.url("/gone/" + n), "market://details?id=g" + n});
        // Holding each path lets the test choose the order in which the tasks fail, so it can look
        // at the settings after the first, the second and the third one.
        server.hold("/gone/" + n);  // answered 404 one at a time
    }
    server.serve("/mobileGameAd2.xml", moreAppsFeed(failing));
    Promotion::shared()->callforMoreApps();
    ASSERT_TRUE(runUntil(
        [&] { return server.requests("/gone/2") == 1 && server.requests("/gone/0") == 1; }));
    // Kept to show that the first failure leaves the more-apps body as it was and that the second
    // one replaces it.
    const std::string feed = text("rulesloadMoreAppResponce");

    server.release("/gone/0");
    ASSERT_TRUE(runUntil([&] { return finished() == 1; }));
    // The first finished task resets the banner's side: its body becomes the four-letter text
    // "NULL" and its flag false. The second task does the same to the more-apps side.
    EXPECT_EQ(text("rulesloadBiggerBannerResponce"), "NULL");
    EXPECT_FALSE(flag("downloadBigBanner", true));
    EXPECT_EQ(text("rulesloadMoreAppResponce"), feed);

    server.release("/gone/1");
    ASSERT_TRUE(runUntil([&] { return finished() == 2; }));
    EXPECT_EQ(text("rulesloadMoreAppResponce"), "NULL");
    EXPECT_FALSE(flag("downloadmoreapps", true));

    // All four values are put back to something recognisable, so that any write by the third
    // failure would show.
    SettingsStore& s = Services::settings();
    s.setString("rulesloadBiggerBannerResponce", "banner");
    s.setString("rulesloadMoreAppResponce", "more");
    s.setBool("downloadBigBanner", true);
    s.setBool("downloadmoreapps", true);
    server.release("/gone/2");
    ASSERT_TRUE(runUntil([&] { return finished() == 3; }));
    EXPECT_EQ(text("rulesloadBiggerBannerResponce"), "banner");
    EXPECT_EQ(text("rulesloadMoreAppResponce"), "more");
    EXPECT_TRUE(flag("downloadBigBanner"));
    EXPECT_TRUE(flag("downloadmoreapps"));
    // The failed pictures keep their stored paths; nothing was written for them.
    EXPECT_EQ(text("ImagePathmoregameName2.jpg"), downloads + "moregameName2.jpg");
    EXPECT_TRUE(downloadedFiles().empty());
}

TEST_F(FeedOverNetwork, FailedOrEmptyAnswerWritesNothingAndTheNextCallAsksAgain) {
    struct Case {
        const char* name;
        int status;
        std::string body;
    };
    // The first and last bodies contain a complete game whose picture is served. Had the client
    // used either of them, there would be settings keys and a file to find.
    const Case cases[] = {{"ServerError", 500, moreAppsFeed(games(1))},
                          {"EmptyBody", 200, ""},
                          {"ZeroByteFirst", 200, std::string(1, '\0') + moreAppsFeed(games(1))}};
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.serve("/mobileGameAd2.xml", c.body, c.status);
        Promotion::shared()->callforMoreApps();
        ASSERT_TRUE(answered());
        // Goes through 1, 2 and 3. Each call sends again because a failed answer leaves no flag
        // that would make the client skip the feed.
        EXPECT_EQ(server.requests("/mobileGameAd2.xml"), ++sent);
        EXPECT_EQ(storedKeys(), Strings{});
    }
    EXPECT_TRUE(downloadedFiles().empty());
}

TEST_F(FeedOverNetwork, FeedLackingAListKeepsOnlyItsBody) {
    const std::string feed =
        "<games><game><name>N</name><image>" + server.url("/img/0.png") + "</image></game></games>";
    server.serve("/mobileGameAd2.xml", feed);
    Promotion::shared()->callforMoreApps();
    ASSERT_TRUE(answered());
    // The feed has no link element, so one of the three lists is empty. The body is stored, but no
    // name or image path, and the listed picture is not requested.
    EXPECT_EQ(storedKeys(), Strings{"rulesloadMoreAppResponce"});
    EXPECT_EQ(text("rulesloadMoreAppResponce"), feed);
    EXPECT_EQ(server.requests("/img/0.png"), 0);
}

// --- Bad feeds ------------------------------------------------------------------------------

using BadFeed = FeedOverNetwork;

// BadFeed is an alias of FeedOverNetwork, so these tests share its setup and run under a suite
// name of their own.
TEST_F(BadFeed, TenMegabyteFeedIsRefusedWhole) {
    std::string huge = moreAppsFeed(games(1));
    // Pads a valid feed with spaces to exactly 10,485,760 bytes. The game at the front is well
    // formed, so the size is the one reason for it not to be used.
    huge.resize(10 * 1024 * 1024, ' ');
    server.serve("/mobileGameAd2.xml", huge);
    Promotion::shared()->callforMoreApps();
    ASSERT_TRUE(answered());
    EXPECT_EQ(text("rulesloadMoreAppResponce", "absent"), "absent");
    EXPECT_EQ(server.requests("/img/0.png"), 0);
    EXPECT_TRUE(downloadedFiles().empty());
    EXPECT_EQ(besideDownloads(), Strings{"downloads"});
}

TEST_F(BadFeed, TenThousandGamesKeepTheFirstHundredAndFetchElevenPictures) {
    std::vector<Game> many;
    for (int i = 0; i < 10000; ++i) {
        std::string n = std::to_string(i);
        many.push_back({"G" + n, server.url("/img/" + n + ".png"), "market://details?id=g" + n});
    }
    // Pictures exist for the first eleven games only. A request for a twelfth would get a 404 and
    // show up in the server's count.
    for (int i = 0; i < 11; ++i) server.serve("/img/" + std::to_string(i) + ".png", "picture");
    server.serve("/mobileGameAd2.xml", moreAppsFeed(many));
    ASSERT_TRUE(fetchMoreApps(11));
    // Indexes 99 and 100 sit on either side of the limit: a hundred games are stored, numbered 0
    // to 99.
    EXPECT_EQ(text("moregameName99"), "G99");
    EXPECT_EQ(text("moregamelinkget99"), "market://details?id=g99");
    EXPECT_EQ(text("moregameName100", "absent"), "absent");
    EXPECT_EQ(text("moregamelinkget9999", "absent"), "absent");
    EXPECT_EQ(Promotion::shared()->moreAppNameList().size(), 10000u);  // read whole, stored in part
    EXPECT_EQ(downloadedFiles().size(), 11u);
    EXPECT_EQ(server.requests("/img/11.png"), 0);
    EXPECT_EQ(besideDownloads(), Strings{"downloads"});
}

TEST_F(BadFeed, NamesAndAddressesNeverChooseWhereFilesGo) {
    // Names that look like paths, image addresses that are not http(s) or lead nowhere.
    const std::vector<Game> hostile = {
        {"../../escaped", server.url("/img/0.png"), "market://details?id=a"},
        {"/etc/passwd", "file:///etc/passwd", "market://details?id=b"},
        {"..", "http://127.0.0.1:1/refused.png", "market://details?id=c"},
        {"x", "ftp://127.0.0.1/x.png", "market://details?id=d"},
    };
    server.serve("/img/0.png", "zero");
    server.serve("/mobileGameAd2.xml", moreAppsFeed(hostile));
    // All four tasks have to end, the three that cannot deliver a file included. The name
    // "../../escaped" is stored as text, while its picture goes to moregameName0.jpg, since the
    // file name comes from the position in the list.
    ASSERT_TRUE(fetchMoreApps(4));
    EXPECT_EQ(text("moregameName0"), "../../escaped");
    EXPECT_EQ(downloadedFiles(), Strings{"moregameName0.jpg"});
    EXPECT_EQ(besideDownloads(), Strings{"downloads"});
}

TEST_F(BadFeed, ForeignLinksAreStoredAsReceivedAndRefusedWhenTapped) {
    // Tiles 0 to 4 of the screen's first page, each with a link a store link never is.
    const Strings foreign = {"javascript:alert(1)", "intent://scan/#Intent;scheme=zxing;end",
                             "file:///etc/passwd", "http://example.com/game",
                             "market://details?id=a\nrm -rf /"};
    // Centres of the tiles in tap coordinates: tiles 0, 1 and 2 in the upper row at y 388, tiles 3
    // and 4 below at y 192.
    const Vec2 places[] = {{290, 388}, {480, 388}, {670, 388}, {290, 192}, {480, 192}};
    std::vector<Game> all = games(5);
    const std::string png = pngBytes(downloads, 200);
    for (int i = 0; i < 5; ++i) {
        all[i].link = foreign[i];
        server.serve("/img/" + std::to_string(i) + ".png", png);
    }
    server.serve("/mobileGameAd2.xml", moreAppsFeed(all));
    ASSERT_TRUE(fetchMoreApps(5));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(text(("moregamelinkget" + std::to_string(i)).c_str()), foreign[i]);

    openScreen();
    for (const Vec2& p : places) driver.tap(p);
    // Tapping in tile order makes the refused list come out in the order of the links in the feed,
    // so it can be compared with it whole, the line break in the last link included.
    EXPECT_TRUE(links->opened().empty());
    Strings refused;
    for (const auto& r : links->refusedLinks()) refused.push_back(r.first);
    EXPECT_EQ(refused, foreign);
}

TEST_F(BadFeed, PictureThatIsNotAPictureLeavesThePlaceholderOnItsTile) {
    std::vector<Game> all = games(2);
    server.serve("/img/0.png", pngBytes(downloads, 10));
    server.serve("/img/1.png", "<html>not a picture</html>");
    server.serve("/mobileGameAd2.xml", moreAppsFeed(all));
    ASSERT_TRUE(fetchMoreApps(2));
    // The batch counts as complete even though one body is not a picture: the file is kept as it
    // arrived, and it is the screen that falls back to the placeholder.
    EXPECT_TRUE(flag("downloadmoreapps"));
    EXPECT_EQ(fileText(downloads + "moregameName1.jpg"), "<html>not a picture</html>");

    GamePlay* screen = openScreen();
    auto* good = dynamic_cast<Sprite*>(screen->findByPath("moreApps/exitAd_0"));
    auto* bad = dynamic_cast<Sprite*>(screen->findByPath("moreApps/exitAd_1"));
    ASSERT_TRUE(good && bad);
    EXPECT_EQ(good->getPicturePath(), downloads + "moregameName0.jpg");
    EXPECT_EQ(good->getContentSize(),
              Size(150, 150));  // the placeholder's box, the picture fitted in
    // The served picture is 8 by 6. To fill a square tile its middle 6 by 6 is shown, so one
    // column is left out on each side: (8 - 6) / 2 = 1.
    EXPECT_EQ(good->getTextureRect(), Rect(1, 0, 6, 6));
    EXPECT_EQ(bad->getPicturePath(), "promotion/moreapps/tile.png");
    EXPECT_NE(bad->getTexture(), nullptr);
}

// --- Hostile feeds and pictures -----------------------------------------------------------

/// The settings in a file beside the downloads: a second store opened on it is the next launch.
class FeedOnDisk : public FeedOverNetwork {
  protected:
    std::string settingsDir() const { return dataDir() + "settings"; }
    std::unique_ptr<SettingsStorage> makeStorage() override {
        return std::make_unique<FileSettingsStorage>(settingsDir());
    }
    /// Answers `feeds` one after the other, each as the feed of a new launch, and waits for
    /// the pictures of each.
    bool fetchInTurn(const Strings& feeds, const std::vector<int>& pictures) {
        // finished() never goes back, so the target grows with each feed: with pictures {11, 2}
        // the waits are for 11 and then 13. The two lists are read by the same index, so pictures
        // needs at least as many entries as feeds.
        int expected = 0;
        for (std::size_t i = 0; i < feeds.size(); ++i) {
            server.serve("/mobileGameAd2.xml", feeds[i]);
            Services::settings().setBool("downloadmoreapps", false);  // as every launch does
            expected += pictures[i];
            Promotion::shared()->callforMoreApps();
            if (!runUntil([&] { return finished() >= expected && http->pendingCount() == 0; }))
                return false;
        }
        return true;
    }
};

struct HostileFeedCase {
    const char* name;
    std::function<Strings(const std::vector<Game>&)> feeds;  // from the 11 games served
    std::vector<int> pictures;                               // pictures each feed brings
    bool bodyStored;     // the last feed's body is in the settings
    int namesStored;     // names kept of the last feed (0 to this, none past it)
    int linksStored;     // links likewise
    int picturesStored;  // picture paths and files likewise
};

void PrintTo(const HostileFeedCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<Game> withTexts(const std::vector<Game>& games, std::size_t count, std::size_t length) {
    std::vector<Game> out;
    for (std::size_t i = 0; i < count; ++i) {
        // The games repeat after the last one, so a hundred entries can share eleven images. The
        // list passed in must not be empty, since the index is taken modulo its size.
        Game g = games[i % games.size()];
        // Fills the name to exactly length characters. For length 1024 and i = 42 that is "N",
        // "42" and 1021 times 'n'. The prefix of the link has 20 characters, so length must be at
        // least 20 plus the digits of i; below that the unsigned subtraction wraps around.
        g.name = "N" + std::to_string(i) + std::string(length - 1 - std::to_string(i).size(), 'n');
        g.link = "market://details?id=" + std::to_string(i) +
                 std::string(length - 20 - std::to_string(i).size(), 'a');
        out.push_back(g);
    }
    return out;
}

const HostileFeedCase kHostileFeeds[] = {
    {"MegabyteOfSpaces",
     [](const auto& g) { return Strings{moreAppsFeed(g) + std::string(1 << 20, ' ')}; },
     {11},
     false,
     11,
     11,
     11},
    {"MegabyteOfPercentSigns",
     [](const auto& g) { return Strings{std::string(1 << 20, '%') + moreAppsFeed(g)}; },
     {11},
     false,
     11,
     11,
     11},
    // Each name wraps its link and a run of spaces: the link is found inside the name too.
    {"NamesWrappingTheirLinks",
     [](const auto& g) {
         // The link sits inside the name element, so the name holds over 3000 characters and is
         // not kept, while the link found within it is short enough. That is why this case expects
         // 0 names but 11 links.
         std::string feed = "<games>";
         for (const Game& game : g)
             feed += "<game><name>" + game.name + std::string(3000, ' ') + "<link>" + game.link +
                     "</link></name><image>" + game.image + "</image></game>";
         return Strings{feed + "</games>"};
     },
     {11},
     false,
     0,
     11,
     11},
    {"FourMebibytesOfSpaces",
     [](const auto& g) {
         // 4,194,304 - 65,536 = 4,128,768 spaces, so feed and padding together stay just under 4
         // MiB. The client still reads the games but does not store a body of that size.
         return Strings{moreAppsFeed(g) + std::string((4 << 20) - (64 << 10), ' ')};
     },
     {11},
     false,
     11,
     11,
     11},
    // The most a feed can leave: a hundred games, each name and link as long as may be kept.
    {"HundredGamesOfTheLongestTexts",
     [](const auto& g) { return Strings{moreAppsFeed(withTexts(g, 100, 1024))}; },
     {11},
     false,
     100,
     100,
     11},
    {"ShorterAfterLonger",
     [](const auto& g) {
         // The second feed lists two of the eleven games, so everything stored at indexes 2 to 10
         // has to go. Its body is short enough to be stored.
         return Strings{moreAppsFeed(g), moreAppsFeed({g[0], g[1]})};
     },
     {11, 2},
     true,
     2,
     2,
     2},
};

// The fixture already derives from gtest's Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HostileFeed : public FeedOnDisk, public ::testing::WithParamInterface<HostileFeedCase> {};

TEST_P(HostileFeed, SettingsFileStaysReadableAndSmallAndTheUsersSettingsSurvive) {
    const HostileFeedCase& c = GetParam();
    SettingsStore& settings = Services::settings();
    settings.setBool("soundState", false);  // the child's own choices
    settings.setInt("levelCount", 3);
    ASSERT_TRUE(fetchInTurn(c.feeds(games(11)), c.pictures));
    // The child plays on after the feed: a setting that grows the file still goes in.
    EXPECT_TRUE(settings.setInt("levelCount", 1000000));
    // Writes pending changes out, because the checks below read the file and not the store in
    // memory.
    ASSERT_TRUE(settings.flushIfDirty());

    const std::string file = settingsDir() + "/settings.txt";
    const auto size = fs::file_size(file);
    EXPECT_LE(size, SettingsStore::kMaxFileBytes / 4)
        << "what a feed stores stays a fraction of the file's cap";
    EXPECT_EQ(size, settings.savedSize());

    // A second store on the same directory sees only what reached the disk, which is what the next
    // start of the game would find.
    SettingsStore next(std::make_unique<FileSettingsStorage>(settingsDir()));  // the next launch
    ASSERT_EQ(next.loadState(), SettingsStore::LoadState::Loaded);
    EXPECT_FALSE(next.getBool("soundState", true));
    EXPECT_EQ(next.getInt("levelCount", 0), 1000000);
    EXPECT_EQ(next.contains("rulesloadMoreAppResponce"), c.bodyStored);
    if (!c.bodyStored) {
        EXPECT_TRUE(log.contains("is read but not stored", LogLevel::Warning));
    }
    // Runs over every index the client may store and not just over those of the last feed, so a
    // leftover of a longer feed is noticed. With 2 names expected, indexes 2 and up must be
    // missing.
    for (int i = 0; i < int(Promotion::kMaxStoredGames); ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(next.contains("moregameName" + n), i < c.namesStored) << i;
        EXPECT_EQ(next.contains("moregamelinkget" + n), i < c.linksStored) << i;
    }
    for (int i = 0; i < Promotion::kMoreAppTiles; ++i) {
        const std::string name = "moregameName" + std::to_string(i) + ".jpg";
        EXPECT_EQ(next.contains("ImagePath" + name), i < c.picturesStored) << i;
        EXPECT_EQ(fs::exists(downloads + name), i < c.picturesStored) << i;
    }
    if (c.linksStored > 0) {
        // rfind() with position 0 can match at the very start only, so this is a test for the
        // prefix.
        EXPECT_EQ(next.getString("moregamelinkget0", "").rfind("market://details?id=", 0), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Feeds, HostileFeed, ::testing::ValuesIn(kHostileFeeds),
                         [](const auto& info) { return std::string(info.param.name); });

struct HostilePictureCase {
    const char* name;
    // A function and not the bytes themselves, so a large picture is built when its case runs and
    // not while the table is being initialised.
    std::function<std::string()> png;
    int keptWidth, keptHeight;  // the file once it arrived; 0 when it was removed
    int served = 11;            // tiles given this picture; the rest get one that is not a picture
};

void PrintTo(const HostilePictureCase& c, std::ostream* os) {
    *os << c.name;
}

// Pictures over 512 on a side are scaled down in proportion: 4096 by 4096 becomes 512 by 512, and
// 2000 by 250 becomes 512 by 64, as 250 * 512 / 2000 = 64. One of 16 by 16 is not enlarged. The
// last has 900 million pixels, about 3.6 GB at four bytes each, and its file is removed.
const HostilePictureCase kHostilePictures[] = {
    {"Tiny16", [] { return pngOfSize(16, 16); }, 16, 16},
    {"Icon512", [] { return pngOfSize(512, 512); }, 512, 512},
    // Three of them: each is decoded once on arrival, which takes a while in a sanitizer build.
    {"Huge4096", [] { return pngOfSize(4096, 4096); }, 512, 512, 3},
    {"WideStrip", [] { return pngOfSize(2000, 250); }, 512, 64},
    {"BombOf30000Squared", [] { return bombPng(30000, 30000); }, 0, 0},
};

class HostilePicture : public FeedOverNetwork,
                       public ::testing::WithParamInterface<HostilePictureCase> {
  protected:
    /// Each tile's box on the screen's first page, in the screen's space.
    static std::vector<Rect> tileBoxes(GamePlay* screen) {
        std::vector<Rect> boxes;
        for (int i = 0; i < GamePlay::kTileCount; ++i)
            boxes.push_back(
                screen->findByPath("moreApps/exitAd_" + std::to_string(i))->getBoundingBox());
        return boxes;
    }
};

TEST_P(HostilePicture, TilesKeepThePlaceholdersBoxAndOneTapOpensOneLink) {
    const HostilePictureCase& c = GetParam();
    // Taken before any picture is there, so these are the boxes of the placeholders. The same
    // boxes are expected later, whatever shape the pictures have.
    const std::vector<Rect> placeholders = tileBoxes(openScreen());  // nothing downloaded yet

    std::vector<Game> all = games(11);
    const std::string png = c.png();
    for (int i = 0; i < 11; ++i)
        server.serve("/img/" + std::to_string(i) + ".png", i < c.served ? png : "not a picture");
    server.serve("/mobileGameAd2.xml", moreAppsFeed(all));
    ASSERT_TRUE(fetchMoreApps(11));
    for (int i = 0; i < c.served; ++i) {
        const std::string file = downloads + "moregameName" + std::to_string(i) + ".jpg";
        ImageInfo info;
        std::string error;
        if (c.keptWidth == 0) {
            EXPECT_FALSE(fs::exists(file)) << file;
            continue;
        }
        ASSERT_TRUE(readPictureFileSize(file, info, error)) << error;
        EXPECT_EQ(info.width, c.keptWidth);
        EXPECT_EQ(info.height, c.keptHeight);
    }
    if (c.keptWidth == 0) {
        EXPECT_TRUE(
            log.contains("it is removed and its tile keeps its placeholder", LogLevel::Warning));
    }

    GamePlay* screen = openScreen();
    ASSERT_TRUE(screen->hasImages());
    EXPECT_EQ(tileBoxes(screen), placeholders);
    long long pixels = 0;
    for (int i = 0; i < GamePlay::kTileCount; ++i) {
        auto* tile =
            dynamic_cast<Sprite*>(screen->findByPath("moreApps/exitAd_" + std::to_string(i)));
        ASSERT_TRUE(tile && tile->getTexture());
        // With served = 3, tiles 0 to 2 show the picture and 3 to 10 the placeholder; a picture
        // that was removed on arrival is shown nowhere.
        const bool shown = i < c.served && c.keptWidth > 0;
        EXPECT_EQ(tile->getPicturePath() == "promotion/moreapps/tile.png", !shown) << i;
        if (shown) pixels += (long long)tile->getTexture()->width() * tile->getTexture()->height();
    }
    // Limits what all tiles hold together. Eleven files of 512 by 512 come to 2,883,584 pixels.
    EXPECT_LE(pixels, GamePlay::kDownloadedPixelBudget);

    // Every shown tile of both pages opens its own link and no other; next and back open none.
    int taps = 0;
    auto tapAt = [&](Node* node) {
        // A bounding box is given in the space of the node's parent, so its centre is converted
        // through the parent and not through the node itself.
        Rect box = node->getBoundingBox();
        driver.tap(node->getParent()->convertToWorldSpace({box.midX(), box.midY()}));
    };
    auto tapShownTiles = [&] {
        // Goes over all tiles but taps the visible ones only, so the same lambda serves both
        // pages. A tile showing the placeholder must open its link as well, since the feed gave it
        // one. A failed ASSERT leaves the lambda, not the test.
        for (int i = 0; i < GamePlay::kTileCount; ++i) {
            Node* tile = screen->findByPath("moreApps/exitAd_" + std::to_string(i));
            if (!tile->isVisible()) continue;
            tapAt(tile);
            // A link opens only after the parental gate has been answered, so the gate is dealt
            // with before the opened links are counted.
            ASSERT_TRUE(GameTest::answerGate(driver, true)) << "tile " << i;
            ++taps;
            ASSERT_EQ(links->opened().size(), std::size_t(taps)) << "tile " << i;
            EXPECT_EQ(links->opened().back(), "market://details?id=game." + std::to_string(i));
        }
    };
    tapShownTiles();
    // Remembered so that the second page can be counted on its own; both pages together must come
    // to 11.
    const int firstPage = taps;
    EXPECT_GE(firstPage, 5);
    tapAt(screen->findByPath("moreApps/nextbtn"));
    driver.advance(1.5);
    EXPECT_EQ(links->opened().size(), std::size_t(taps)) << "the tap on next opened a link";
    tapShownTiles();
    EXPECT_GE(taps - firstPage, 5);
    tapAt(screen->findByPath("moreApps/backbtn"));
    driver.advance(1.5);
    EXPECT_EQ(links->opened().size(), std::size_t(taps)) << "the tap on back opened a link";
    EXPECT_EQ(taps, 11) << "the more-apps screen has exactly 11 tiles";
}

INSTANTIATE_TEST_SUITE_P(Pictures, HostilePicture, ::testing::ValuesIn(kHostilePictures),
                         [](const auto& info) { return std::string(info.param.name); });

// After an 11-game feed a 2-game feed: the screen shows and opens those two only; the other
// tiles keep the placeholder and open nothing of the older feed.
TEST_F(FeedOverNetwork, ShorterFeedLeavesNothingOfTheLongerOneOnTheScreen) {
    const std::vector<Game> all = games(11);
    const std::string png = pngBytes(downloads, 90);
    for (int i = 0; i < 11; ++i) server.serve("/img/" + std::to_string(i) + ".png", png);
    server.serve("/mobileGameAd2.xml", moreAppsFeed(all));
    ASSERT_TRUE(fetchMoreApps(11));
    // The finished first batch set this flag, and while it is true the client skips the feed, so
    // the second fetch would wait for pictures that never come.
    Services::settings().setBool("downloadmoreapps", false);  // as the next launch does
    server.serve("/mobileGameAd2.xml", moreAppsFeed({all[0], all[1]}));
    // Eleven tasks of the first feed plus two of the second, since the count is never reset. The
    // log line below speaks of 36 items: nine games, indexes 2 to 10, with a name, a link, a
    // picture path and a picture each.
    ASSERT_TRUE(fetchMoreApps(11 + 2));
    EXPECT_TRUE(log.contains(
        "the more-apps feed lists 2 games and 2 pictures; 36 names, links, picture paths and "
        "pictures an earlier feed left past them are cleared",
        LogLevel::Info));
    EXPECT_EQ(downloadedFiles(), (Strings{"moregameName0.jpg", "moregameName1.jpg"}));

    GamePlay* screen = openScreen();
    for (int i = 0; i < GamePlay::kTileCount; ++i) {
        auto* tile =
            dynamic_cast<Sprite*>(screen->findByPath("moreApps/exitAd_" + std::to_string(i)));
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->getPicturePath() == "promotion/moreapps/tile.png", i >= 2) << i;
    }
    auto tapShownTiles = [&] {
        for (int i = 0; i < GamePlay::kTileCount; ++i) {
            Node* tile = screen->findByPath("moreApps/exitAd_" + std::to_string(i));
            if (!tile->isVisible()) continue;
            Rect box = tile->getBoundingBox();
            driver.tap(tile->getParent()->convertToWorldSpace({box.midX(), box.midY()}));
            // A tile with a link asks the parental gate; a placeholder's tap has nothing to open.
            answerGate(true);
        }
    };
    tapShownTiles();
    Node* next = screen->findByPath("moreApps/nextbtn");
    Rect box = next->getBoundingBox();
    driver.tap(next->getParent()->convertToWorldSpace({box.midX(), box.midY()}));
    driver.advance(1.5);
    tapShownTiles();
    // Both pages were tapped in full, so a link left over from the longer feed would appear here
    // as a third entry.
    EXPECT_EQ(links->opened(),
              (Strings{"market://details?id=game.0", "market://details?id=game.1"}));
}

// Should tiles ever overlap (a layout of the pack, a picture's box), a tap on both still
// opens one store: the first tile's.
TEST_F(FeedOverNetwork, TapOnOverlappingTilesOpensOneLink) {
    const std::vector<Game> all = games(2);
    const std::string png = pngBytes(downloads, 60);
    for (int i = 0; i < 2; ++i) server.serve("/img/" + std::to_string(i) + ".png", png);
    server.serve("/mobileGameAd2.xml", moreAppsFeed(all));
    ASSERT_TRUE(fetchMoreApps(2));
    GamePlay* screen = openScreen();
    Node* first = screen->findByPath("moreApps/exitAd_0");
    Node* second = screen->findByPath("moreApps/exitAd_1");
    ASSERT_TRUE(first && second && first->isVisible() && second->isVisible());
    // Both tiles share a parent, so moving the second one next to the first makes their boxes
    // overlap and lets one point serve for both.
    second->setPosition(first->getPosition() + Vec2(10, 10));
    const Rect a = first->getBoundingBox(), b = second->getBoundingBox();
    // The middle of the overlap, between the larger of the two lower edges and the smaller of the
    // two upper ones. For boxes 150 wide starting at 0 and 10, x is (10 + 150) / 2 = 80.
    const Vec2 inBoth((std::max(a.minX(), b.minX()) + std::min(a.maxX(), b.maxX())) / 2,
                      (std::max(a.minY(), b.minY()) + std::min(a.maxY(), b.maxY())) / 2);
    ASSERT_TRUE(a.containsPoint(inBoth) && b.containsPoint(inBoth));
    driver.tap(first->getParent()->convertToWorldSpace(inBoth));
    ASSERT_TRUE(answerGate(true));
    // Has to come after the first gate was answered: the same tap must not have left another
    // request waiting for the second tile.
    EXPECT_FALSE(answerGate(true)) << "a second gate asked for the other tile";
    EXPECT_EQ(links->opened(), Strings{"market://details?id=game.0"});
}

// A picture over the bound that was on disk before pictures were bounded on arrival (an older
// build downloaded it) is not decoded by the screen: its tile keeps the placeholder.
TEST_F(FeedOverNetwork, PictureOverTheBoundLeftOnDiskKeepsThePlaceholder) {
    const std::string big = downloads + "moregameName0.jpg",
                      small = downloads + "moregameName1.jpg";
    {
        // The stream is a temporary, so the file is written out and closed at the end of the
        // statement, before the screen reads it.
        std::ofstream(big, std::ios::binary) << pngOfSize(1024, 1024, true);
        std::ofstream(small, std::ios::binary) << pngOfSize(64, 64);
    }
    SettingsStore& settings = Services::settings();
    // The flag and the two paths are set by hand, just as a finished batch would leave them, so
    // the screen picks up the files without any feed being fetched.
    settings.setBool("downloadmoreapps", true);
    settings.setString("ImagePathmoregameName0.jpg", big);
    settings.setString("ImagePathmoregameName1.jpg", small);
    GamePlay* screen = openScreen();
    auto* tile0 = dynamic_cast<Sprite*>(screen->findByPath("moreApps/exitAd_0"));
    auto* tile1 = dynamic_cast<Sprite*>(screen->findByPath("moreApps/exitAd_1"));
    ASSERT_TRUE(tile0 && tile1);
    EXPECT_EQ(tile0->getPicturePath(), "promotion/moreapps/tile.png");
    EXPECT_EQ(tile1->getPicturePath(), small);
    // The tile that refused its picture and the one that shows a 64 by 64 picture must have the
    // same size.
    EXPECT_EQ(tile0->getContentSize(), tile1->getContentSize());
    EXPECT_TRUE(
        log.contains("of 1024x1024 is larger than a tile shows (512x512); the placeholder stays",
                     LogLevel::Warning));
}

// A picture whose header passes but whose pixels do not decode (cut short, its data damaged)
// leaves the placeholder, as one that is not a picture does.
TEST_F(FeedOverNetwork, PictureWhoseContentDoesNotDecodeKeepsThePlaceholder) {
    std::string cut = pngOfSize(64, 64), damaged = pngOfSize(64, 64);
    // Keeps the first two thirds, so the header with the width and height is whole and the pixel
    // data ends early.
    cut.resize(cut.size() * 2 / 3);
    std::size_t data = damaged.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    // Skips the four letters of the chunk type and changes the next 20 bytes. XOR with a value
    // other than zero alters every byte it touches, while the header and the length of the chunk
    // stay as they were.
    for (std::size_t i = data + 4; i < data + 24 && i < damaged.size(); ++i)
        damaged[i] = char(damaged[i] ^ 0x5A);
    const std::string paths[] = {downloads + "moregameName0.jpg", downloads + "moregameName1.jpg",
                                 downloads + "moregameName2.jpg"};
    {
        std::ofstream(paths[0], std::ios::binary) << cut;
        std::ofstream(paths[1], std::ios::binary) << damaged;
        std::ofstream(paths[2], std::ios::binary) << pngOfSize(64, 64);
    }
    SettingsStore& settings = Services::settings();
    settings.setBool("downloadmoreapps", true);
    // Written directly, because the case is about files already on disk. Two of the three are
    // broken, and the intact third shows that the screen does use these paths.
    for (int i = 0; i < 3; ++i)
        settings.setString("ImagePathmoregameName" + std::to_string(i) + ".jpg", paths[i]);
    GamePlay* screen = openScreen();
    for (int i = 0; i < 3; ++i) {
        auto* tile =
            dynamic_cast<Sprite*>(screen->findByPath("moreApps/exitAd_" + std::to_string(i)));
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->getPicturePath(), i < 2 ? "promotion/moreapps/tile.png" : paths[i]) << i;
        ASSERT_NE(tile->getTexture(), nullptr);
        EXPECT_TRUE(tile->getTexture()->ensurePixels()) << "tile " << i << " shows pixels";
    }
    EXPECT_TRUE(log.contains("cannot be decoded; the placeholder stays", LogLevel::Warning));
}

// --- Requests, as the canned client records them --------------------------------------------

class FeedRequest : public GameTest {
  protected:
    // The tests of this fixture look at what was sent and need no answers, but the singleton is
    // still made afresh, so that nothing an earlier test left in it shapes the requests.
    void SetUp() override {
        GameTest::SetUp();
        delete Promotion::s_instance;
        Promotion::s_instance = nullptr;
    }
    void TearDown() override {
        setLaunchOptions({});
        GameTest::TearDown();
    }
    // A reference to the client's own record, so a later call to sent() sees the requests made in
    // between.
    const std::vector<CannedHttpClient::Sent>& sent() { return services->http().sent(); }
};

TEST_F(FeedRequest, AddressTagAndTheFourSecondConnectTimeOutFromTheFirstRequest) {
    struct Case {
        const char* base;
        const char* expected;
    };
    // Both cases run on the same promotion client, so the base address must be read anew for each
    // request. The second base ends in a slash, and the file name has to follow it without another
    // one.
    for (const Case& c :
         {Case{"", "https://promo.zorbeta.net/mobileGameAd2.xml"},
          Case{"http://127.0.0.1:8080/", "http://127.0.0.1:8080/mobileGameAd2.xml"}}) {
        SCOPED_TRACE(c.base);
        setLaunchOptions({c.base, ""});
        std::size_t before = sent().size();
        Promotion::shared()->callforMoreApps();
        ASSERT_EQ(sent().size(), before + 1);
        EXPECT_EQ(sent().back().url, c.expected);
        EXPECT_EQ(sent().back().tag, "Get Response");
        // Checked on the very first request already, so the time-out has to be set before it is
        // sent and not after.
        EXPECT_EQ(sent().back().connectTimeout, 4000ms);
    }
    // The launch options of the last case still apply, so the banner feed goes to the same base.
    Promotion::shared()->callForLinks();
    EXPECT_EQ(sent().back().url, "http://127.0.0.1:8080/mobileGameAd.xml");
    EXPECT_EQ(Services::http().connectTimeout(), 4000ms);
}

TEST_F(FeedRequest, EachFeedIsSkippedOnceItsPicturesAreIn) {
    Services::settings().setBool("downloadmoreapps", true);
    Promotion::shared()->callforMoreApps();
    Promotion::shared()->callForLinks();
    // The more-apps call sent nothing because its flag is set, so the one request is for the
    // banner. The two flags work independently of each other.
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].url, "https://promo.zorbeta.net/mobileGameAd.xml");
    Services::settings().setBool("downloadBigBanner", true);
    Promotion::shared()->callForLinks();
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(FeedRequest, StartUpAsksForBothFeedsWhateverTheLastRunLeft) {
    Services::settings().setBool("downloadmoreapps", true);
    Services::settings().setBool("downloadBigBanner", true);
    // Both flags are true here and would make the client skip both feeds, so the start has to
    // clear them before it asks. The more-apps feed goes out first, then the banner.
    launch();
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[0].url, "https://promo.zorbeta.net/mobileGameAd2.xml");
    EXPECT_EQ(sent()[1].url, "https://promo.zorbeta.net/mobileGameAd.xml");
}

}  // namespace
}  // namespace game::test
