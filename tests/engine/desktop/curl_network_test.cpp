// The libcurl backends against a real HTTP server on the loopback interface.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>

#include "engine/desktop/curl_downloader.h"
#include "engine/desktop/curl_http_client.h"
#include "engine/services/file_operations.h"
#include "tests/engine/services/network/support/loopback_server.h"
#include "tests/engine/services/support/temp_dir.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Pumps until `done` holds, waiting on the backend between pumps (not spinning). Gives up
// after five seconds so that a broken backend fails the test instead of hanging it.
template <class Backend, class Done>
bool pumpUntil(Backend& backend, Done done) {
    // A steady clock keeps the deadline right when the system time is changed during the test.
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // The wait is short so that both the condition and the deadline are looked at again soon.
        // Handlers run in pump(), so `done` can change only after the call below.
        backend.waitForResults(50ms);
        backend.pump();
    }
    return true;
}

// Limits small enough for the fault table to run quickly. /ok and /zero have to fit within 16 KiB,
// and /big and /big-chunked have to exceed it.
HttpLimits shortLimits() {
    HttpLimits limits;
    limits.connectTimeout = 500ms;
    limits.requestTimeout = 300ms;
    limits.maxBodyBytes = 16 * 1024;
    return limits;
}

// The downloader's counterpart of shortLimits(). Its cap is 32 KiB, so the shared /big routes must
// exceed that too, while /image must stay below it because its downloads are expected to succeed.
DownloadLimits shortDownloadLimits() {
    DownloadLimits limits;
    limits.connectTimeout = 500ms;
    limits.transferTimeout = 300ms;
    limits.maxFileBytes = 32 * 1024;
    return limits;
}

// One row of the fault table, shared by the HTTP client and the downloader.
struct FaultCase {
    // Becomes part of the generated test name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    std::string path;  // on the loopback server; "refused" for the refusing port
    bool succeeds;
    TransferError error;
    // The status expected with the outcome; 0 means the tests do not check it, as when no reply
    // line arrived.
    long status;
};

// GoogleTest finds this overload by the argument's type and prints the row's name instead of its
// raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// A status of 200 does not mean success: a body that stalls, breaks off or passes the cap fails
// after the good status line has arrived, and the status is still reported beside the error.
const FaultCase kFaults[] = {
    {"Success", "/ok", true, TransferError::None, 200},
    {"NotFound", "/missing", false, TransferError::HttpStatus, 404},
    {"ServerError", "/error", false, TransferError::HttpStatus, 500},
    {"RedirectIsFollowed", "/redirect", true, TransferError::None, 200},
    {"SlowServerPastTheTimeout", "/slow", false, TransferError::Timeout, 0},
    {"BodyStallsPastTheTimeout", "/slow-body", false, TransferError::Timeout, 200},
    {"ConnectionRefused", "refused", false, TransferError::ConnectFailed, 0},
    {"TruncatedResponse", "/truncated", false, TransferError::Truncated, 200},
    {"BodyOverTheCap", "/big", false, TransferError::TooLarge, 200},
    {"ChunkedBodyOverTheCap", "/big-chunked", false, TransferError::TooLarge, 200},
};

// The server, the refusing port and the directory are made anew for each test. The clients are
// locals of the test bodies, so they are destroyed before the server they talk to.
class NetworkTest : public ::testing::Test {
  protected:
    test::LoopbackServer server;
    test::RefusingPort refusing;
    test::TempDir dir;

    // Turns a path of the table into a full address. "refused" is a marker rather than a route: it
    // selects the port that turns connections away.
    std::string urlFor(const std::string& path) const {
        if (path == "refused") return "http://127.0.0.1:" + std::to_string(refusing.port()) + "/";
        return server.url(path);
    }
};

class HttpFaultTest : public NetworkTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(HttpFaultTest, ResponseReportsTheOutcome) {
    const FaultCase& c = GetParam();
    CurlHttpClient client(shortLimits());
    std::vector<HttpResponse> responses;
    // The handler copies the response, since the checks below run after the pump has returned.
    client.send(
        {urlFor(c.path), "Get Response", [&](const HttpResponse& r) { responses.push_back(r); }});
    ASSERT_TRUE(pumpUntil(client, [&] { return !responses.empty(); }));
    server.releaseHeld();
    const HttpResponse& r = responses[0];
    EXPECT_EQ(r.succeeded, c.succeeds) << r.errorMessage;
    EXPECT_EQ(r.error, c.error) << transferErrorName(r.error) << ": " << r.errorMessage;
    // Rows with status 0 failed before a status arrived, so there is nothing to compare.
    if (c.status != 0) {
        EXPECT_EQ(r.statusCode, c.status);
    }
    EXPECT_EQ(r.tag, "Get Response");
    if (c.succeeds) {
        // Holds for /redirect as well, which shows that the body comes from the redirect's target
        // and not from the redirect reply itself.
        EXPECT_EQ(r.textUpToFirstZero(), "hello world");
    }
    // A failure message has to name the address that was asked for, so that a log line alone tells
    // which request failed.
    if (!c.succeeds) {
        EXPECT_NE(r.errorMessage.find(urlFor(c.path)), std::string::npos);
    }
    // The request must have left the pending count once its handler has run.
    EXPECT_EQ(client.pendingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Faults, HttpFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

class DownloadFaultTest : public NetworkTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(DownloadFaultTest, FileIsReplacedOnlyOnSuccess) {
    const FaultCase& c = GetParam();
    const std::string destination = dir.file("picture.jpg");
    // An older file is put at the destination first, so the test can tell a failed transfer that
    // leaves it alone from one that truncates or removes it.
    ASSERT_TRUE(test::writeFile(destination, "previous picture"));
    CurlDownloader downloader(shortDownloadLimits());
    int successes = 0;
    DownloadError failure;
    int failures = 0;
    downloader.setSuccessHandler([&](const DownloadTask& t) {
        ++successes;
        // The task handed to the handler carries the identifier given to start(), which is how a
        // caller tells its downloads apart.
        EXPECT_EQ(t.identifier, "id-7");
    });
    downloader.setErrorHandler([&](const DownloadTask&, const DownloadError& e) {
        ++failures;
        failure = e;
    });
    // The plain success row fetches /image instead, to compare a file's bytes; the redirect row
    // keeps its path and ends with the text body.
    std::string path = c.path == "/ok" ? "/image" : c.path;
    downloader.start({urlFor(path), destination, "id-7"});
    // The sum must be exactly 1: a task that reported both success and failure in one pump would
    // make it 2, and the wait would run out.
    ASSERT_TRUE(pumpUntil(downloader, [&] { return successes + failures == 1; }));
    server.releaseHeld();
    if (c.succeeds) {
        EXPECT_EQ(successes, 1);
        std::string expected = c.path == "/ok" ? test::LoopbackServer::imageBytes() : "hello world";
        EXPECT_EQ(test::readFile(destination), expected);
    } else {
        EXPECT_EQ(failure.error, c.error) << failure.message;
        if (c.status != 0) {
            EXPECT_EQ(failure.statusCode, c.status);
        }
        EXPECT_EQ(test::readFile(destination), "previous picture");
    }
    // Comparing the whole listing catches leftovers under whatever temporary name the downloader
    // chose, after failures as well as successes.
    EXPECT_EQ(dir.list(), std::vector<std::string>{"picture.jpg"}) << "a temporary file was left";
}

INSTANTIATE_TEST_SUITE_P(Faults, DownloadFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetworkTest, BodyWithZeroBytesArrivesWhole) {
    CurlHttpClient client(shortLimits());
    HttpResponse seen;
    bool done = false;
    client.send({server.url("/zero"), "z", [&](const HttpResponse& r) { seen = r, done = true; }});
    ASSERT_TRUE(pumpUntil(client, [&] { return done; }));
    ASSERT_TRUE(seen.succeeded) << seen.errorMessage;
    // The length 6 is needed: built from the literal alone, the expected string would stop at the
    // first zero and hold just "ab".
    EXPECT_EQ(std::string(seen.body.begin(), seen.body.end()), std::string("ab\0cd\0", 6));
    EXPECT_EQ(seen.textUpToFirstZero(), "ab");
}

TEST_F(NetworkTest, NonHttpAddressIsRefusedWithoutTouchingTheNetwork) {
    CurlHttpClient client(shortLimits());
    HttpResponse seen;
    bool done = false;
    // libcurl can read local files through file: addresses, so the scheme has to be checked before
    // the request reaches it.
    client.send({"file:///etc/passwd", "f", [&](const HttpResponse& r) { seen = r, done = true; }});
    EXPECT_FALSE(done) << "handlers run only in pump()";
    ASSERT_TRUE(pumpUntil(client, [&] { return done; }));
    // The refusal is delivered like any other result, through the handler and during a pump, so
    // callers need no second error path.
    EXPECT_EQ(seen.error, TransferError::InvalidRequest);
    EXPECT_TRUE(seen.body.empty());
}

TEST_F(NetworkTest, ManyRequestsAllComeBackOnceEach) {
    CurlHttpClient client(shortLimits());
    std::vector<std::string> tags;
    for (int i = 0; i < 12; ++i) {
        // Odd numbers ask for /ok and even ones for /missing, so six successes and six failures
        // are in flight together and both kinds must come back.
        client.send({server.url(i % 2 ? "/ok" : "/missing"), std::to_string(i),
                     [&](const HttpResponse& r) { tags.push_back(r.tag); }});
    }
    ASSERT_TRUE(pumpUntil(client, [&] { return tags.size() == 12; }));
    // unique() finds only neighbouring duplicates, hence the sort. Twelve tags without a duplicate
    // mean that each request answered once.
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(std::unique(tags.begin(), tags.end()), tags.end());
}

TEST_F(NetworkTest, ConnectTimeoutIsClientWide) {
    // The limits would wait 20 s for a connection; the time-out set on the client since then
    // ends a connection that hangs well within the 5 s the pump allows.
    HttpLimits limits = shortLimits();
    limits.connectTimeout = 20s;
    limits.requestTimeout = 20s;
    CurlHttpClient client(limits);
    // Set after construction but before send(), so it has to override the 20 s the client was
    // built with.
    client.setConnectTimeout(200ms);
    EXPECT_EQ(client.connectTimeout(), 200ms);
    test::SilentPort silent;
    std::vector<HttpResponse> responses;
    client.send({silent.url(), "hangs", [&](const HttpResponse& r) { responses.push_back(r); }});
    ASSERT_TRUE(pumpUntil(client, [&] { return !responses.empty(); }))
        << "the connection to a silent port was not given up after the client's connect time-out";
    EXPECT_FALSE(responses[0].succeeded);
    // Giving up on a connection that hangs counts as Timeout; ConnectFailed is what the refused
    // port in the fault table gives.
    EXPECT_EQ(responses[0].error, TransferError::Timeout);
}

// Links planted at the download's temporary names (the fixed one of older builds, the first
// this program tries) are refused; what they point at stays as it was.
TEST_F(NetworkTest, ADownloadNeverWritesThroughALinkAtItsTemporaryName) {
    test::TempDir elsewhere;
    const std::string destination = dir.file("moregameName0.jpg");
    // The second name comes from the same function that picks the downloader's temporary names, so
    // the link lies exactly where the download would write first.
    const std::string planted[] = {destination + ".part", temporaryNameFor(destination, ".part")};
    for (int i = 0; i < 2; ++i) {
        // Each link gets a target of its own in another directory, so a write through either one
        // would show in that file's content.
        std::string target = elsewhere.file("precious-" + std::to_string(i));
        ASSERT_TRUE(test::writeFile(target, "the parent's own file"));
        ASSERT_EQ(::symlink(target.c_str(), planted[i].c_str()), 0);
    }
    test::LogCapture log;
    CurlDownloader downloader(shortDownloadLimits());
    int done = 0;
    downloader.setSuccessHandler([&](const DownloadTask&) { done = 1; });
    // An error is a test failure here: meeting a link must not make the download itself fail. done
    // = -1 ends the wait early.
    downloader.setErrorHandler([&](const DownloadTask&, const DownloadError& e) {
        done = -1;
        ADD_FAILURE() << e.message;
    });
    downloader.start({urlFor("/image"), destination, "0"});
    ASSERT_TRUE(pumpUntil(downloader, [&] { return done != 0; }));
    EXPECT_EQ(test::readFile(destination), test::LoopbackServer::imageBytes());
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(test::readFile(elsewhere.file("precious-" + std::to_string(i))),
                  "the parent's own file");
    // Exactly one warning, for the link at the name the downloader tried; the download still
    // completed without writing through it.
    EXPECT_EQ(
        log.count(LogLevel::Warning, "refused to write through the link at '" + planted[1] + "'"),
        1);
}

TEST_F(NetworkTest, DownloadTasksOfAnEarlierBatchReportToTheLastHandlers) {
    CurlDownloader downloader(shortDownloadLimits());
    int firstBatchHandler = 0, lastBatchHandler = 0, errors = 0;
    for (int i = 0; i < 11; ++i) {
        downloader.start(
            {server.url("/image"), dir.file("moregameName" + std::to_string(i) + ".jpg"), ""});
    }
    // Set after eleven starts and replaced before the first pump, so it must not see any task: the
    // handler is looked up when a result is delivered, not when the task starts.
    downloader.setSuccessHandler([&](const DownloadTask&) { ++firstBatchHandler; });
    for (int i = 0; i < 2; ++i) {
        downloader.start(
            {server.url("/image"), dir.file("gameName" + std::to_string(i) + ".jpg"), ""});
    }
    downloader.setSuccessHandler([&](const DownloadTask&) { ++lastBatchHandler; });
    downloader.setErrorHandler([&](const DownloadTask&, const DownloadError&) { ++errors; });
    // 11 tasks of the first batch and 2 of the second make 13. Errors are counted too, so a failed
    // task ends the wait and shows in the check below.
    ASSERT_TRUE(pumpUntil(downloader, [&] { return lastBatchHandler + errors == 13; }));
    EXPECT_EQ(firstBatchHandler, 0);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(test::readFile(dir.file("moregameName10.jpg")), test::LoopbackServer::imageBytes());
}

TEST_F(NetworkTest, SameDestinationTwiceAtOnceEndsWithOneWholeFile) {
    CurlDownloader downloader(shortDownloadLimits());
    int done = 0;
    downloader.setSuccessHandler([&](const DownloadTask&) { ++done; });
    downloader.setErrorHandler([&](const DownloadTask&, const DownloadError& e) {
        ADD_FAILURE() << e.message;
        ++done;
    });
    // Both transfers are started before any pump and aim at one path, so they must not share a
    // temporary file, or their bytes could mix.
    downloader.start({server.url("/image"), dir.file("same.jpg"), ""});
    downloader.start({server.url("/image"), dir.file("same.jpg"), ""});
    ASSERT_TRUE(pumpUntil(downloader, [&] { return done == 2; }));
    EXPECT_EQ(test::readFile(dir.file("same.jpg")), test::LoopbackServer::imageBytes());
    // Both tasks report success, yet one file remains and no temporary file beside it.
    EXPECT_EQ(dir.list(), std::vector<std::string>{"same.jpg"});
}

TEST_F(NetworkTest, DestinationOutsideTheAllowedDirectoryIsRefused) {
    DownloadLimits limits = shortDownloadLimits();
    // The target below lies beside this directory, not in it, though both share the same parent.
    limits.allowedDirectory = dir.file("inside");
    CurlDownloader downloader(limits);
    DownloadError seen;
    downloader.setErrorHandler([&](const DownloadTask&, const DownloadError& e) { seen = e; });
    downloader.start({server.url("/image"), dir.file("outside.jpg"), ""});
    // Relies on a refused task counting as pending until its error has been delivered; otherwise
    // the wait would end before the handler ran.
    ASSERT_TRUE(pumpUntil(downloader, [&] { return downloader.pendingCount() == 0; }));
    EXPECT_EQ(seen.error, TransferError::InvalidRequest);
    EXPECT_FALSE(test::fileExists(dir.file("outside.jpg")));
}

// Shutting down with transfers in flight joins the worker thread, runs no handler and
// leaves no temporary file; so does destruction without an explicit shutdown.
TEST_F(NetworkTest, ShutdownWithTransfersInFlightLeavesNoThreadAndNoFile) {
    // Taken while the fixture's server already exists, so threads it started beforehand are part
    // of the baseline.
    const int before = test::threadCount();
    bool handlerRan = false;
    {
        CurlHttpClient client(shortLimits());
        CurlDownloader downloader(shortDownloadLimits());
        EXPECT_GT(test::threadCount(), before);
        client.send({server.url("/slow"), "s", [&](const HttpResponse&) { handlerRan = true; }});
        downloader.setSuccessHandler([&](const DownloadTask&) { handlerRan = true; });
        downloader.setErrorHandler(
            [&](const DownloadTask&, const DownloadError&) { handlerRan = true; });
        downloader.start({server.url("/slow-body"), dir.file("half.jpg"), ""});
        // Called while /slow is still unanswered. The pump after it must not deliver that request,
        // not even as a failure.
        client.shutdown();
        client.pump();
        // A request sent after shutdown is dropped without a call to its handler.
        client.send({server.url("/ok"), "after", [&](const HttpResponse&) { handlerRan = true; }});
        client.pump();
        // The downloader is left to its destructor.
    }
    // Both backends are gone at the end of the block, so the count is back at the baseline only if
    // their threads were joined and not just told to stop.
    EXPECT_EQ(test::threadCount(), before);
    EXPECT_FALSE(handlerRan);
    EXPECT_TRUE(dir.list().empty());
}

}  // namespace
}  // namespace engine
