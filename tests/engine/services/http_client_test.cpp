/*
 * Drives CannedHttpClient, which answers requests from a table of prepared responses, and checks
 * the rules for addresses that may be fetched. A test fills answers(), sends a request and calls
 * pump(), and only then does the handler run; the fixture's handler collects what arrives in
 * responses, in order of arrival. Failures, held requests, requests sent from inside a handler and
 * shutdown are all checked through that same cycle. The last group needs no client and calls
 * checkFetchableUrl directly.
 */
#include "engine/headless/headless_network.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class CannedHttpClientTest : public ::testing::Test {
  protected:
    CannedHttpClient client;
    std::vector<HttpResponse> responses;
    // The handler keeps a pointer to the fixture and appends a copy of each response, so tests can
    // look at responses after pump() has returned. The tag tells apart requests that share an
    // address.
    void get(const std::string& url, const std::string& tag = "Get Response") {
        client.send({url, tag, [this](const HttpResponse& r) { responses.push_back(r); }});
    }
};

TEST_F(CannedHttpClientTest, ResponseArrivesInPumpWithTagAndBody) {
    client.answers().respond("http://promo.test/feed.xml", 200, "<name>A</name>");
    get("http://promo.test/feed.xml");
    // Sending alone must not run the handler, even though the answer is already prepared; the
    // request counts as pending until the pump.
    EXPECT_TRUE(responses.empty());
    EXPECT_EQ(client.pendingCount(), 1u);
    client.pump();
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_TRUE(responses[0].succeeded);
    EXPECT_EQ(responses[0].tag, "Get Response");
    EXPECT_EQ(responses[0].statusCode, 200);
    EXPECT_EQ(responses[0].textUpToFirstZero(), "<name>A</name>");
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(CannedHttpClientTest, BodyKeepsZeroBytesAndTextStopsAtTheFirst) {
    // The explicit length 5 keeps the zero byte and the "cd" behind it, which a plain literal
    // would lose. The body then has 5 bytes, while the text view ends after "ab".
    client.answers().respond("http://promo.test/z", 200, std::string("ab\0cd", 5));
    get("http://promo.test/z");
    client.pump();
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses[0].body.size(), 5u);
    EXPECT_EQ(responses[0].textUpToFirstZero(), "ab");
}

struct FailureCase {
    const char* name;
    long status;
    // None means that the answer is a response with the given status; any other value makes the
    // transfer itself fail, and the status is not used.
    TransferError cannedError;
    TransferError expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class CannedHttpFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CannedHttpFailure, IsReportedAsAFailure) {
    CannedHttpClient client;
    const FailureCase& c = GetParam();
    if (c.cannedError == TransferError::None) {
        client.answers().respond("http://h.test/x", c.status, "body");
    } else {
        client.answers().fail("http://h.test/x", c.cannedError);
    }
    HttpResponse seen;
    // Set to the opposite of what is expected, so the test also fails if the handler never runs.
    seen.succeeded = true;
    client.send({"http://h.test/x", "t", [&](const HttpResponse& r) { seen = r; }});
    client.pump();
    EXPECT_FALSE(seen.succeeded);
    EXPECT_EQ(seen.error, c.expected);
    EXPECT_FALSE(seen.errorMessage.empty());
}

// A redirect counts as a failure just like 404 and 500: all three report HttpStatus. The last
// argument turns each case name into the test's suffix, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CannedHttpFailure,
    ::testing::Values(
        FailureCase{"NotFound", 404, TransferError::None, TransferError::HttpStatus},
        FailureCase{"ServerError", 500, TransferError::None, TransferError::HttpStatus},
        FailureCase{"Redirect", 302, TransferError::None, TransferError::HttpStatus},
        FailureCase{"Timeout", 0, TransferError::Timeout, TransferError::Timeout},
        FailureCase{"Truncated", 0, TransferError::Truncated, TransferError::Truncated}),
    [](const auto& info) { return std::string(info.param.name); });

// An address missing from the table still gets a response, a failed connection, so a caller is not
// left waiting.
TEST_F(CannedHttpClientTest, AddressWithoutAnAnswerFailsToConnect) {
    get("http://nowhere.test/");
    client.pump();
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses[0].error, TransferError::ConnectFailed);
}

TEST_F(CannedHttpClientTest, HeldRequestsStayInFlightUntilReleased) {
    client.answers().respond("http://p.test/a", 200, "a");
    client.setHolding(true);
    get("http://p.test/a", "first");
    get("http://p.test/a", "second");
    client.pump();
    EXPECT_TRUE(responses.empty());
    // Releasing delivers nothing by itself; the next pump does. The count of 1 frees the older
    // request, and the later call without a count frees the one that is left.
    client.release(1);
    client.pump();
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses[0].tag, "first");
    client.release();
    client.pump();
    ASSERT_EQ(responses.size(), 2u);
    EXPECT_EQ(responses[1].tag, "second");
}

TEST_F(CannedHttpClientTest, RequestSentFromAHandlerIsAnsweredInTheNextPump) {
    client.answers().respond("http://p.test/a", 200, "a");
    // The inner request is sent while pump() is running. It has to wait for the next pump,
    // otherwise a handler that always sends again would keep one pump going forever.
    client.send({"http://p.test/a", "outer", [this](const HttpResponse& r) {
                     responses.push_back(r);
                     get("http://p.test/a", "inner");
                 }});
    client.pump();
    ASSERT_EQ(responses.size(), 1u);
    client.pump();
    ASSERT_EQ(responses.size(), 2u);
    EXPECT_EQ(responses[1].tag, "inner");
}

TEST_F(CannedHttpClientTest, RecordsEachRequestWithTheConnectTimeoutInForce) {
    get("http://p.test/a");
    client.setConnectTimeout(std::chrono::seconds(4));
    get("http://p.test/b");
    // Requests are recorded when sent, without any pump, and the second carries the four seconds
    // set just before it.
    ASSERT_EQ(client.sent().size(), 2u);
    EXPECT_EQ(client.sent()[1].url, "http://p.test/b");
    EXPECT_EQ(client.sent()[1].connectTimeout, std::chrono::seconds(4));
    EXPECT_EQ(client.connectTimeout(), std::chrono::seconds(4));
}

TEST_F(CannedHttpClientTest, ShutdownDropsRequestsWithoutRunningTheirHandlers) {
    client.answers().respond("http://p.test/a", 200, "a");
    get("http://p.test/a");
    // Shutdown drops the waiting request, and the one sent afterwards is not answered either, so
    // both pumps leave responses empty.
    client.shutdown();
    client.pump();
    get("http://p.test/a");
    client.pump();
    EXPECT_TRUE(responses.empty());
}

struct UrlCase {
    const char* name;
    std::string url;
    bool fetchable;
};

void PrintTo(const UrlCase& c, std::ostream* os) {
    *os << c.name;
}

class FetchableUrl : public ::testing::TestWithParam<UrlCase> {};

// checkFetchableUrl returns the reason for a refusal and an empty string for a fetchable address,
// so emptiness is compared with the flag and the reason is printed on a mismatch.
TEST_P(FetchableUrl, OnlyHttpAndHttpsWithAHost) {
    EXPECT_EQ(checkFetchableUrl(GetParam().url).empty(), GetParam().fetchable)
        << checkFetchableUrl(GetParam().url);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FetchableUrl,
    ::testing::Values(UrlCase{"Https", "https://promo.test/mobileGameAd.xml", true},
                      UrlCase{"HttpWithPort", "http://127.0.0.1:8080/a", true},
                      UrlCase{"MixedCaseScheme", "HtTpS://promo.test/", true},
                      UrlCase{"Empty", "", false}, UrlCase{"File", "file:///etc/passwd", false},
                      UrlCase{"Ftp", "ftp://promo.test/a", false},
                      UrlCase{"SchemeOnly", "https://", false},
                      UrlCase{"PortWithoutHost", "http://:80/", false},
                      UrlCase{"Newline", "https://promo.test/a\nHost: evil", false},
                      UrlCase{"Space", "https://promo.test/a b", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
