// The character stream laid out on sheets: pages as a line printer makes them, and turn notes
// that share a sheet without ever being cut through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/sheets.h"

namespace tov::device {
namespace {

// A note as the turn notes print it: a first line, so many body lines, a last line, a form feed
// and the CR LF that follows it.
std::string note(const std::string& name, int bodyLines) {
  std::string s = "Hallo, " + name + "\r\n\n\r\n";
  for (int i = 0; i < bodyLines; ++i) s += "  regel\r\n";
  s += "Bolle de Aap\f\r\n";
  return s;
}

// Where each text stands: sheet and line of its first character.
struct Place {
  int sheet = -1, line = -1;
};

struct Laid {
  std::vector<Sheet> sheets;
  // The text of one line of a sheet, characters at their columns.
  std::string lineText(int sheet, int line) const {
    std::string out;
    for (const SheetMark& m : sheets[sheet].marks) {
      if (m.line != line) continue;
      if (out.size() <= static_cast<std::size_t>(m.column)) out.resize(m.column + 1, ' ');
      out[m.column] = static_cast<char>(m.character);
    }
    return out;
  }
  Place find(const std::string& text) const {
    for (int s = 0; s < static_cast<int>(sheets.size()); ++s)
      for (int l = 0; l < 100; ++l)
        if (lineText(s, l).find(text) != std::string::npos) return {s, l};
    return {};
  }
};

Laid lay(const std::string& stream, SheetRule rule) {
  Laid out;
  SheetComposer c(rule, [&](const Sheet& s) {
    out.sheets.push_back(s);
    return true;
  });
  EXPECT_TRUE(c.write(stream));
  EXPECT_TRUE(c.finish());
  EXPECT_EQ(c.sheets(), static_cast<int>(out.sheets.size()));
  return out;
}

TEST(Sheets, PagesEndAtEveryFormFeedAndRunOnWhenFull) {
  // 70 lines on the first page: the last six go on the second; the form feed ends that one, and
  // the blank line after it makes no page.
  std::string stream;
  for (int i = 0; i < 70; ++i) stream += "r" + std::to_string(i) + "\r\n";
  stream += "\f\r\n";
  stream += std::string(85, 'x') + "\f\f";  // a full line goes on; two form feeds: an empty page
  const Laid laid = lay(stream, {});
  ASSERT_EQ(laid.sheets.size(), 4u);
  EXPECT_EQ(laid.lineText(0, 63), "r63");
  EXPECT_EQ(laid.lineText(1, 0), "r64");
  EXPECT_EQ(laid.lineText(2, 1), std::string(80, 'x'));
  EXPECT_EQ(laid.lineText(2, 2), std::string(5, 'x'));
  EXPECT_TRUE(laid.sheets[3].empty());
  for (const Sheet& s : laid.sheets) EXPECT_TRUE(s.cutsAbove.empty());
}

TEST(Sheets, NotesShareASheetWithACutLineBetweenThem) {
  // Notes of 3 + 6 lines ... 25 + 6 lines: whole notes on each sheet, in their order.
  std::string stream;
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) {
    names.push_back("kind" + std::to_string(i));
    stream += note(names.back(), 3 + 2 * i);
  }
  const Laid laid = lay(stream, {true, 0});
  EXPECT_LE(laid.sheets.size(), 6u);
  Place before;
  for (const std::string& name : names) {
    const Place hello = laid.find("Hallo, " + name);
    ASSERT_GE(hello.sheet, 0) << name;
    // The note's last line stands on the same sheet, below its first; the notes keep their order.
    int bolle = -1;
    for (int l = hello.line; l < 100 && bolle < 0; ++l)
      if (laid.lineText(hello.sheet, l) == "Bolle de Aap") bolle = l;
    EXPECT_GT(bolle, hello.line) << name;
    EXPECT_TRUE(hello.sheet > before.sheet || hello.line > before.line) << name;
    before = hello;
    // No cut line runs through the note.
    for (int cut : laid.sheets[hello.sheet].cutsAbove)
      EXPECT_FALSE(cut > hello.line && cut <= bolle) << name << " cut above line " << cut;
  }
  // Every sheet holds one cut line fewer than notes; each cut stands on a free line between two.
  for (int s = 0; s < static_cast<int>(laid.sheets.size()); ++s) {
    for (int cut : laid.sheets[s].cutsAbove) {
      EXPECT_TRUE(laid.lineText(s, cut).empty());
      EXPECT_TRUE(laid.lineText(s, cut - 1).empty());
      EXPECT_EQ(laid.lineText(s, cut + 1).rfind("Hallo, ", 0), 0u);
    }
  }
}

TEST(Sheets, OneNoteASheetWhenAskedAndAtMostSoManyOtherwise) {
  std::string stream;
  for (int i = 0; i < 6; ++i) stream += note("kind" + std::to_string(i), 3);
  EXPECT_EQ(lay(stream, {true, 1}).sheets.size(), 6u);
  EXPECT_EQ(lay(stream, {true, 4}).sheets.size(), 2u);
  EXPECT_EQ(lay(stream, {true, 0}).sheets.size(), 1u);
  // A job of pages: the same stream makes a page a note, as before.
  EXPECT_EQ(lay(stream, {false, 0}).sheets.size(), 6u);
}

TEST(Sheets, ANoteTallerThanASheetRunsOnAndTheNextFollowsIt) {
  const std::string stream = note("lang", 100) + note("kort", 3);
  const Laid laid = lay(stream, {true, 0});
  ASSERT_EQ(laid.sheets.size(), 2u);
  EXPECT_EQ(laid.find("Hallo, lang").sheet, 0);
  EXPECT_EQ(laid.find("Bolle de Aap").sheet, 1);
  const Place kort = laid.find("Hallo, kort");
  EXPECT_EQ(kort.sheet, 1);
  ASSERT_EQ(laid.sheets[1].cutsAbove.size(), 1u);
  EXPECT_EQ(laid.sheets[1].cutsAbove[0], kort.line - 1);
}

TEST(Sheets, ASheetThatCannotBeStoredStopsTheJob) {
  int offered = 0;
  SheetComposer c({true, 1}, [&](const Sheet&) { return ++offered < 2; });
  EXPECT_TRUE(c.write(note("een", 3)));
  EXPECT_FALSE(c.write(note("twee", 3)));
  EXPECT_FALSE(c.write(note("drie", 3)));
  EXPECT_FALSE(c.finish());
  EXPECT_EQ(offered, 2);
  EXPECT_EQ(c.sheets(), 1);
}

}  // namespace
}  // namespace tov::device
