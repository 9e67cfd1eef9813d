/*
 * Checks which links the opener lets through and what it records about the others. Each case sets
 * the policy, opens one link on a recorder and looks at the two lists it keeps: an accepted link
 * must appear unchanged among the opened ones, a refused one must appear with its reason and leave
 * one warning in the log. A last test covers takeOpened, which hands out links in portions.
 */
#include "engine/headless/recording_links.h"

#include <gtest/gtest.h>

#include "tests/engine/services/support/temp_dir.h"

namespace engine {
namespace {

// The recorder with its door made public: these tests are about the opener's own checks (the
// game reaches it through openLinkOutOfGame).
class OpenableLinks : public RecordingLinks {
  public:
    using LinkOpener::open;
};

struct LinkCase {
    const char* name;
    std::string url;
    // Goes into the policy: plain http opens only when this is set, while https and market links
    // do not depend on it.
    bool allowHttp;
    bool opens;
    const char* reasonPart;  // for refused links
};

// Lets GoogleTest name the case in its messages instead of dumping the bytes of the struct.
void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class LinkOpenerCases : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkOpenerCases, OpensOnlyStoreAndWebLinks) {
    const LinkCase& c = GetParam();
    OpenableLinks links;
    // The policy has to be in place before open(), which decides at once and returns the verdict.
    links.setPolicy({c.allowHttp});
    // Created before the link is opened, so that it catches the warning open() writes.
    test::LogCapture log;
    EXPECT_EQ(links.open(c.url), c.opens);
    if (c.opens) {
        // Comparing the whole list shows both that the link was opened once and that its text was
        // not altered, for example in the case of its scheme.
        EXPECT_EQ(links.opened(), std::vector<std::string>{c.url});
        EXPECT_TRUE(links.refusedLinks().empty());
    } else {
        EXPECT_TRUE(links.opened().empty());
        // Stops the test here if nothing was recorded, since the next check reads the first entry.
        // Its second half is the reason, of which only a part is compared, so the wording around
        // it may change.
        ASSERT_EQ(links.refusedLinks().size(), 1u);
        EXPECT_NE(links.refusedLinks()[0].second.find(c.reasonPart), std::string::npos)
            << links.refusedLinks()[0].second;
        EXPECT_EQ(log.count(LogLevel::Warning, "refused to open"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkOpenerCases,
    ::testing::Values(
        LinkCase{"MarketDetails", "market://details?id=net.zorbeta.tavilomerix", false, true, ""},
        LinkCase{"MarketUpperCaseScheme", "MARKET://details?id=x", false, true, ""},
        LinkCase{"Https", "https://play.google.com/store/apps/details?id=x&hl=en", false, true, ""},
        LinkCase{"HttpsWithPortAndFragment", "https://maker.test:8443/privacy-mobile.html#top",
                 false, true, ""},
        LinkCase{"HttpWhenAllowed", "http://maker.test/", true, true, ""},
        LinkCase{"HttpByDefault", "http://maker.test/", false, false, "http"},
        LinkCase{"FileUrl", "file:///etc/passwd", false, false, "'file'"},
        LinkCase{"JavaScript", "javascript:alert(document.cookie)", false, false, "'javascript'"},
        LinkCase{"Intent", "intent://scan/#Intent;scheme=zxing;end", false, false, "'intent'"},
        LinkCase{"Newline", "https://maker.test/\nrm -rf /", false, false, "control"},
        LinkCase{"CarriageReturn", "market://details?id=x\r", false, false, "control"},
        LinkCase{"Tab", "https://maker.test/\t", false, false, "control"},
        LinkCase{"ZeroByte", std::string("https://maker.test/\0x", 20), false, false, "control"},
        LinkCase{"Delete", "https://maker.test/\x7f", false, false, "control"},
        LinkCase{"Empty", "", false, false, "empty"},
        LinkCase{"Space", "https://maker.test/a b", false, false, "space"},
        LinkCase{"NonAscii", "https://m\xc3\xa4ker.test/", false, false, "non-ASCII"},
        LinkCase{"ShellQuote", "https://maker.test/\"$(reboot)\"", false, false, "'\"'"},
        LinkCase{"Backslash", "https://maker.test\\@evil.test/", false, false, "'\\'"},
        LinkCase{"UserInfo", "https://maker.test@evil.test/", false, false, "user information"},
        LinkCase{"NoHost", "https:///path", false, false, "no host"},
        LinkCase{"BadPort", "https://maker.test:80a/", false, false, "port"},
        LinkCase{"PortAboveRange", "https://maker.test:65536/", false, false,
                 "between 1 and 65535"},
        LinkCase{"PortFarAboveRange", "https://maker.test:99999/", false, false,
                 "between 1 and 65535"},
        LinkCase{"PortZero", "https://maker.test:0/", false, false, "between 1 and 65535"},
        LinkCase{"HighestPort", "https://maker.test:65535/", false, true, ""},
        LinkCase{"HostDot", "https://./", false, false, "host is not a name"},
        LinkCase{"HostDots", "https://../", false, false, "host is not a name"},
        LinkCase{"HostEmptyLabel", "https://maker..test/", false, false, "host is not a name"},
        LinkCase{"HostLeadingDot", "https://.maker.test/", false, false, "host is not a name"},
        LinkCase{"HostHyphenEdge", "https://-maker.test/", false, false, "host is not a name"},
        LinkCase{"HostTrailingDot", "https://maker.test./", false, true, ""},
        LinkCase{"HostDotWithPort", "https://.:443/", false, false, "host is not a name"},
        LinkCase{"NoSlashes", "https:maker.test", false, false, "://"},
        LinkCase{"MarketWithoutQuery", "market://details", false, false, "incomplete"},
        LinkCase{"OptionLike", "-https://maker.test/", false, false, "scheme"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordingLinks, TakeOpenedReturnsOnlyNewLinks) {
    OpenableLinks links;
    links.open("market://details?id=a");
    // This call uses up the first link, so it must not show up in the next portion.
    EXPECT_EQ(links.takeOpened().size(), 1u);
    links.open("file:///x");
    links.open("market://details?id=b");
    // The file link between the two calls was refused and so is not part of the portion; only the
    // second store link is.
    EXPECT_EQ(links.takeOpened(), std::vector<std::string>{"market://details?id=b"});
    // With nothing opened since the last call the portion is empty, not a repeat of the previous
    // one.
    EXPECT_TRUE(links.takeOpened().empty());
}

}  // namespace
}  // namespace engine
