/*
 * Checks when a downloader reports results, to which handlers, and which tasks it refuses. The
 * fixture's downloader takes canned answers instead of using a network: start() queues a task, and
 * pump() delivers the result by calling the handler installed at that moment. While holding is on,
 * a result must also be released before pump() can deliver it. A separate table of cases runs the
 * task check alone, without a downloader object.
 */
#include "engine/headless/headless_network.h"

#include <gtest/gtest.h>

#include "tests/engine/services/support/temp_dir.h"

namespace engine {
namespace {

// Which handler saw which task.
struct Seen {
    // Both lists hold destination paths, in the order in which the results were reported.
    std::vector<std::string> successes;
    std::vector<std::string> errors;
};

class DownloaderHandlersTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    // Shared with the downloader, so a test can add answers after the downloader exists. It is
    // declared first because the downloader's initializer uses it.
    std::shared_ptr<CannedAnswers> answers = std::make_shared<CannedAnswers>();
    CannedDownloader downloader{answers};

    // Replaces both handlers at once. They keep a reference to seen, so it must stay alive through
    // every later pump() that may still call them.
    void installHandlers(Seen& seen) {
        downloader.setSuccessHandler(
            [&seen](const DownloadTask& t) { seen.successes.push_back(t.destinationPath); });
        downloader.setErrorHandler([&seen](const DownloadTask& t, const DownloadError&) {
            seen.errors.push_back(t.destinationPath);
        });
    }
    // Gives each task its own URL, file and body, all built from the prefix and the index, so a
    // file's content tells which task wrote it. With prefix "a" and index 0, a0.jpg receives
    // "picture a0". The answer is registered before the task starts.
    void startBatch(const std::string& prefix, int count) {
        for (int i = 0; i < count; ++i) {
            std::string url = "http://promo.test/" + prefix + std::to_string(i) + ".jpg";
            answers->respond(url, 200, "picture " + prefix + std::to_string(i));
            downloader.start({url, dir.file(prefix + std::to_string(i) + ".jpg"), ""});
        }
    }
};

TEST_F(DownloaderHandlersTest, TasksOfAnEarlierBatchReportToTheHandlersInstalledLast) {
    // Holding keeps the first batch unfinished until the second set of handlers is in place.
    downloader.setHolding(true);
    Seen moreApps, bigBanner;
    startBatch("moregameName", 11);
    installHandlers(moreApps);
    startBatch("gameName", 2);
    installHandlers(bigBanner);

    downloader.release();
    downloader.pump();
    EXPECT_TRUE(moreApps.successes.empty());
    EXPECT_TRUE(moreApps.errors.empty());
    // All 11 tasks of the first batch and the 2 of the second land here: the handler is looked up
    // on delivery and not stored with the task.
    EXPECT_EQ(bigBanner.successes.size(), 13u);
    EXPECT_EQ(test::readFile(dir.file("moregameName10.jpg")), "picture moregameName10");
}

TEST_F(DownloaderHandlersTest, HandlersReplacedBetweenResultsTakeEffectForTheNextResult) {
    downloader.setHolding(true);
    Seen first, second;
    startBatch("a", 3);
    installHandlers(first);
    // Lets just one of the three results out, so the first handlers see one and their replacements
    // the remaining two.
    downloader.release(1);
    downloader.pump();
    installHandlers(second);
    downloader.release();
    downloader.pump();
    EXPECT_EQ(first.successes.size(), 1u);
    EXPECT_EQ(second.successes.size(), 2u);
}

TEST_F(DownloaderHandlersTest, AHandlerThatReplacesItselfFinishesAndTheNextResultUsesTheNewOne) {
    Seen replacement;
    int calls = 0;
    // Counts before it replaces itself. Both results are delivered by the same pump(), so a count
    // of 1 shows that the second one already went to the replacement.
    downloader.setSuccessHandler([&](const DownloadTask&) {
        ++calls;
        installHandlers(replacement);  // destroys the running function's stored copy
    });
    startBatch("a", 2);
    downloader.pump();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(replacement.successes.size(), 1u);
}

TEST_F(DownloaderHandlersTest, ResultsArriveOnlyInPump) {
    Seen seen;
    installHandlers(seen);
    startBatch("a", 1);
    // start() has neither called a handler nor written the file; the task merely counts as pending
    // until pump() runs.
    EXPECT_TRUE(seen.successes.empty());
    EXPECT_FALSE(test::fileExists(dir.file("a0.jpg")));
    EXPECT_EQ(downloader.pendingCount(), 1u);
    downloader.pump();
    EXPECT_EQ(seen.successes.size(), 1u);
    EXPECT_EQ(downloader.pendingCount(), 0u);
}

TEST_F(DownloaderHandlersTest, FailureLeavesTheDestinationUntouched) {
    ASSERT_TRUE(test::writeFile(dir.file("old.jpg"), "previous picture"));
    answers->respond("http://promo.test/gone.jpg", 404, "not found page");
    answers->fail("http://promo.test/slow.jpg", TransferError::Timeout);
    DownloadError last;
    Seen seen;
    installHandlers(seen);
    // Takes the place of the error handler just installed, to keep the error's details as well.
    // The success handler from installHandlers stays.
    downloader.setErrorHandler([&](const DownloadTask& t, const DownloadError& e) {
        seen.errors.push_back(t.destinationPath);
        last = e;
    });
    downloader.start({"http://promo.test/gone.jpg", dir.file("old.jpg"), "x"});
    downloader.pump();
    EXPECT_EQ(last.error, TransferError::HttpStatus);
    EXPECT_EQ(last.statusCode, 404);
    downloader.start({"http://promo.test/slow.jpg", dir.file("old.jpg"), "x"});
    downloader.pump();
    EXPECT_EQ(last.error, TransferError::Timeout);
    EXPECT_EQ(seen.errors.size(), 2u);
    EXPECT_EQ(test::readFile(dir.file("old.jpg")), "previous picture");
    // The old file is also the only one in the folder, so neither failure left a partial download
    // beside it.
    EXPECT_EQ(dir.list(), std::vector<std::string>{"old.jpg"});
}

struct TaskCheckCase {
    const char* name;
    std::string url;
    std::string destination;
    const char* problemPart;  // empty: accepted
};

// GoogleTest finds this by argument type and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const TaskCheckCase& c, std::ostream* os) {
    *os << c.name;
}

class DownloadTaskCheck : public ::testing::TestWithParam<TaskCheckCase> {};

TEST_P(DownloadTaskCheck, AcceptsOnlySafeTasks) {
    DownloadLimits limits;
    limits.allowedDirectory = "/data/app";
    std::string problem =
        Downloader::checkTask({GetParam().url, GetParam().destination, ""}, limits);
    // Accepted cases need their own branch: searching for an empty string succeeds in any text, so
    // the check below would pass even if the task had been refused.
    if (std::string(GetParam().problemPart).empty()) {
        EXPECT_EQ(problem, "");
    } else {
        EXPECT_NE(problem.find(GetParam().problemPart), std::string::npos) << problem;
    }
}

// Each refused case breaks one rule and names a word its message must contain. "/data/apple/a.jpg"
// starts with the same characters as the allowed "/data/app", so comparing plain prefixes would
// let it through; the match has to end at a folder boundary. The folder itself is refused as a
// destination too, with or without a final slash.
INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadTaskCheck,
    ::testing::Values(
        TaskCheckCase{"Https", "https://cdn.test/a.jpg", "/data/app/a.jpg", ""},
        TaskCheckCase{"HttpUpperCase", "HTTP://cdn.test/a.jpg", "/data/app/sub/a.jpg", ""},
        TaskCheckCase{"FileScheme", "file:///etc/passwd", "/data/app/a.jpg", "only http"},
        TaskCheckCase{"NoHost", "https:///a.jpg", "/data/app/a.jpg", "no host"},
        TaskCheckCase{"SpaceInUrl", "https://cdn.test/a b.jpg", "/data/app/a.jpg", "space"},
        TaskCheckCase{"RelativeDestination", "https://cdn.test/a", "a.jpg", "absolute"},
        TaskCheckCase{"DotDot", "https://cdn.test/a", "/data/app/../etc/a", "\"..\""},
        TaskCheckCase{"DoubleSlash", "https://cdn.test/a", "/data/app//a", "empty"},
        TaskCheckCase{"Directory", "https://cdn.test/a", "/data/app/", "directory"},
        TaskCheckCase{"OutsideDirectory", "https://cdn.test/a", "/data/apple/a.jpg", "outside"},
        TaskCheckCase{"TheDirectoryItself", "https://cdn.test/a", "/data/app", "outside"},
        TaskCheckCase{"NewlineInPath", "https://cdn.test/a", "/data/app/a\n.jpg", "control"}),
    [](const auto& info) { return std::string(info.param.name); });

// A fresh DownloadError holds Other, so seeing Other after start() means that the handler has not
// run yet. The refusal waits for pump() like any other result.
TEST(CannedDownloader, RefusedTaskIsReportedAsInvalidRequestInPump) {
    CannedDownloader downloader;
    DownloadError seen;
    downloader.setErrorHandler([&](const DownloadTask&, const DownloadError& e) { seen = e; });
    downloader.start({"javascript:alert(1)", "/tmp/x", ""});
    EXPECT_EQ(seen.error, TransferError::Other) << "nothing may be reported inside start()";
    downloader.pump();
    EXPECT_EQ(seen.error, TransferError::InvalidRequest);
}

}  // namespace
}  // namespace engine
