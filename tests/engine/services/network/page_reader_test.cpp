// The page reader's worker thread, as the web views use it from the main thread (these tests
// run under ThreadSanitizer with the network's): pages read in turn while others are handed
// in, readings abandoned halfway, and readings whose caller went away.

#include "engine/services/page_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

std::string nestedCells(int levels) {
    std::string html;
    for (int i = 0; i < levels; ++i) html += "<table><tr><td>";
    return html + "cell";
}

TEST(PageReader, ReadsPagesHandedInWhileOthersAreReadOrAbandoned) {
    std::vector<std::shared_ptr<PageReading>> kept, abandoned;
    for (int i = 0; i < 6; ++i) {
        kept.push_back(readPageLater("<p>page " + std::to_string(i) + "</p>"));
        abandoned.push_back(readPageLater(nestedCells(60000)));
        abandoned.back()->abandon();
    }
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(kept[i]->wait(std::chrono::seconds(60))) << i;
        ASSERT_TRUE(kept[i]->ready());
        HtmlText text = kept[i]->take();
        EXPECT_EQ(text.outcome, HtmlText::Outcome::Whole);
        ASSERT_EQ(text.blocks.size(), 1u);
        EXPECT_EQ(text.blocks[0].plainText(), "page " + std::to_string(i));
    }
    for (auto& r : abandoned) {
        ASSERT_TRUE(r->wait(std::chrono::seconds(60)));
        EXPECT_EQ(r->take().outcome, HtmlText::Outcome::GaveUp) << "an abandoned page is not read";
    }
}

TEST(PageReader, AReadingNobodyWaitsForAnyMoreFinishesOnItsOwn) {
    {
        std::shared_ptr<PageReading> gone = readPageLater(nestedCells(30000));
    }  // the caller let go while the worker reads it
    std::shared_ptr<PageReading> next = readPageLater("<h1>Next</h1>");
    ASSERT_TRUE(next->wait(std::chrono::seconds(60)));
    HtmlText text = next->take();
    ASSERT_EQ(text.blocks.size(), 1u);
    EXPECT_EQ(text.blocks[0].kind, TextBlock::Kind::Heading);
}

}  // namespace
}  // namespace engine
