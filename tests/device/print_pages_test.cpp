/*
 * Feeds printer bytes through layOutPages and compares the pages of text that come out, then
 * drives PageFeed directly with a Paper that gives up. The first tests see the finished layout
 * only; the last one sees the calls a feed makes on its paper and how a false from endPage comes
 * back through write.
 */
#include "device/print_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tov::device;

using namespace std::string_literals;

namespace {

std::string lines(int n, const std::string& prefix = "r") {
  std::string out;
  for (int i = 1; i <= n; ++i) out += prefix + std::to_string(i) + "\r\n";
  return out;
}

TEST(PrintPages, TheStreamIsLaidOutAsALinePrinterDoes) {
  struct Case {
    const char* what;
    std::string stream;
    std::vector<PageText> pages;
  };
  // The s suffix keeps a zero byte inside a string that a plain literal would end at. An inner {}
  // is a sheet without lines, unlike an outer {}, which is no page at all.
  const std::vector<Case> cases = {
      {"nothing printed makes no page", "", {}},
      {"blanks alone make no page", "   \r\n \xFF\0\r\n"s, {}},
      {"CR returns, LF goes down at the left margin",
       "ab\rX\nc\r\n\r\n  d",
       {{"Xb", "c", "", "  d"}}},
      {"bytes without ink keep their place", "a\0b\xFF" "c"s, {{"a b c"}}},
      {"a form feed ends the page; the next line starts the next one",
       "een\r\n\ftwee\f\r\n",
       {{"een"}, {"twee"}}},
      {"two form feeds leave a blank sheet", "a\f\fb", {{"a"}, {}, {"b"}}},
      {"a line too long goes on on the next line",
       std::string(80, 'a') + "bb",
       {{std::string(80, 'a'), "bb"}}},
      {"code page 437 bytes stay as they are", "Zo\x89 \xCD\xCD", {{"Zo\x89 \xCD\xCD"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(layOutPages(c.stream), c.pages) << c.what;
}

TEST(PrintPages, SixtyFourLinesAPageAndEmptyLinesCarryOver) {
  const auto pages = layOutPages(lines(150));
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].size(), 64u);
  EXPECT_EQ(pages[0].front(), "r1");
  EXPECT_EQ(pages[0].back(), "r64");
  EXPECT_EQ(pages[1].front(), "r65");
  EXPECT_EQ(pages[2].front(), "r129");
  EXPECT_EQ(pages[2].back(), "r150");

  // Empty lines past a page's end move the next mark down the next page; a run of them never
  // makes blank sheets.
  const auto down = layOutPages("a" + std::string(200, '\n') + "b");
  ASSERT_EQ(down.size(), 2u);
  EXPECT_EQ(down[1].size(), static_cast<std::size_t>(200 - 64 * 3 + 1));
  EXPECT_EQ(down[1].back(), "b");
}

// A paper that refuses its second page: the feed stops there and says so.
TEST(PrintPages, APaperThatFailsStopsTheFeed) {
  struct Refusing : Paper {
    int pages = 0, characters = 0;
    bool character(int, int, std::uint8_t) override { return ++characters, true; }
    bool endPage() override { return ++pages < 2; }
  } paper;
  PageFeed feed(paper);
  EXPECT_TRUE(feed.write("a\fb"));
  EXPECT_FALSE(feed.write("\fc"));
  // Only a and b reached the paper; c came after the refused page end, and that page still counts
  // in pages().
  EXPECT_EQ(paper.characters, 2);
  EXPECT_EQ(feed.pages(), 2);
}

}  // namespace
