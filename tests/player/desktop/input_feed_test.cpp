/*
 * Checks the text script that feeds input events to the player: parseInputFeed reads a stream line
 * by line into timed events, or returns false with an error that names the bad line.
 */
#include "player/desktop/input_feed.h"

#include <gtest/gtest.h>

#include <sstream>

namespace salon {
namespace {

using Kind = FeedEvent::Kind;

TEST(InputFeed, FingersAndTheFullscreenKeyOneFrameApart) {
    std::istringstream in(
        "wait 1\nfinger down 0 100 200\nfinger down 3 500 300  # a second finger\n"
        "finger move 0 120 220\nfinger up 3 500 300\nfullscreen\nfinger up 0 120 220\nclose\n");
    std::vector<FeedEvent> events;
    std::string error;
    ASSERT_TRUE(parseInputFeed(in, events, error)) << error;
    const Kind kinds[] = {Kind::FingerDown, Kind::FingerDown, Kind::FingerMove, Kind::FingerUp,
                          Kind::Fullscreen, Kind::FingerUp,   Kind::Close};
    // Events without a finger, here Fullscreen and Close, carry finger 0.
    const int fingers[] = {0, 3, 0, 3, 0, 0, 0};
    ASSERT_EQ(events.size(), 7u);
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].kind, kinds[i]);
        EXPECT_EQ(events[i].finger, fingers[i]);
        // The wait sets the time of the first event and each later one follows a thirtieth of a
        // second after: the third is at 1 + 2/30, about 1.067.
        EXPECT_NEAR(events[i].at, 1.0 + double(i) / 30.0, 1e-9);
    }
    EXPECT_EQ(events[2].point, engine::Vec2(120, 220));
}

TEST(InputFeed, BadFingerLinesNameTheirLine) {
    for (const char* bad :
         {"finger down 0 1", "finger press 0 1 2", "finger down 10 1 2", "finger down -1 1 2",
          "finger up 0 1 2 3", "finger down x 1 2", "finger move 0 1e9 2"}) {
        // The good first line puts the bad one second, so the error must carry a counted line
        // number.
        std::istringstream in(std::string("wait 1\n") + bad + "\n");
        std::vector<FeedEvent> events;
        std::string error;
        EXPECT_FALSE(parseInputFeed(in, events, error)) << bad;
        EXPECT_NE(error.find("line 2: finger needs"), std::string::npos) << bad << ": " << error;
    }
}

}  // namespace
}  // namespace salon
