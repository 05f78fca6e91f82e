/*
 * Feeds scripted keys to the small dialogs and checks both the answer and what is left on the
 * screen. The key and text questions come first, then the operations on names, then the search for
 * a group and the notice at the end of its list. Rows passed to h.row count from 1, but substr
 * counts from 0, so substr(72) is column 73, the first one past the grey face. Several tests use
 * overlong text to show that nothing is drawn beyond that edge.
 */
#include "ui/dialogs.h"

#include <gtest/gtest.h>

#include "support/harness.h"
#include "ui/toolkit.h"

namespace tov {
namespace {

using testing::Harness;

// Keys outside the set are skipped without an answer, and the answer comes back as a capital. An
// empty set takes whatever letter is typed. The typed é is compared as the single byte of its
// capital.
TEST(KeyFromSet, IgnoresKeysOutsideTheSet) {
  Harness h("key x Up Enter b\n");
  EXPECT_EQ(keyFromSet(h.ctx->dev, "ABS"), 'B');
  Harness any("key q\n");
  EXPECT_EQ(keyFromSet(any.ctx->dev, ""), 'Q');
  Harness accent("type \xc3\xa9\n");  // é
  EXPECT_EQ(keyFromSet(accent.ctx->dev, "\x90"), '\x90');
}

// The J is in the buffer before the question is put and must be thrown away, or a stray key could
// confirm something not yet read.
TEST(KeyFromSet, KeysTypedAheadDoNotAnswer) {
  Harness h("key N\n");
  h.ctx->dev.keys().pushChar('J');
  EXPECT_EQ(keyFromSet(h.ctx->dev, "JN"), 'N');
}

// The question is followed by J/N; the J chosen stays in its place and the rest is blanked.
TEST(AskYesNo, AnswerTakesThePlaceOfTheJ) {
  Harness h("key j\n");
  EXPECT_EQ(askYesNo(h.ctx->dev, "Toch invoeren", 20, 15, 14), 'J');
  EXPECT_EQ(h.row(20).substr(14, 20), "Toch invoeren J     ");
}

// Blanks alone do not count as a required entry, so the question waits for "Jan". An optional
// entry left empty gives one blank, not an empty string, and joinFullName has to treat that as no
// prefix.
TEST(EnterText, RequiredEntryIsAskedAgainAndOptionalGivesOneBlank) {
  Harness h("type    \nkey Enter\ntype Jan\nkey Enter\nkey Enter\n");
  EXPECT_EQ(enterText(h.ctx->dev, 1, "Voornaam:", 10, 10), "Jan");
  EXPECT_EQ(enterText(h.ctx->dev, 2, "Tussenvoegsel:", 12, 10), " ");
}

TEST(EnterText, BackspaceEditsAndTheLineStopsAtTheEndOfTheFace) {
  Harness h("type Jamx\nkey Backspace Backspace\ntype n\nkey Enter\n" "type " +
            std::string(100, 'a') + "\nkey Enter\n" "type " + std::string(100, 'b') +
            "\nkey Enter\n");
  EXPECT_EQ(enterText(h.ctx->dev, 1, "Naam:", 10, 10), "Jan");
  // The fourth column must be blank again: Backspace has to wipe the x from the screen as well as
  // from the text.
  EXPECT_EQ(h.row(10).substr(16, 4), "Jan ");
  // The entry starts at column 17; it and its cursor end on the grey face, at column 72, so a
  // cleared face leaves nothing of it on the frame.
  EXPECT_EQ(enterText(h.ctx->dev, 1, "Naam:", 12, 10), std::string(55, 'a'));
  EXPECT_EQ(askGroupSearch(h.ctx->dev, 1, 0), std::string(45, 'b'));
  clearInnerArea(h.ctx->screen());
  for (int r : {12, 18}) EXPECT_EQ(h.row(r).substr(72), std::string(8, ' ')) << r;
}

// A word starts after a blank, a hyphen or an underscore, but not after an apostrophe. Trimming
// works at the end only and leaves leading blanks.
TEST(TextOperations, CapitaliseTrimJoin) {
  struct Case {
    std::string in, out;
  };
  for (const Case& c : {Case{"jan-willem de VRIES", "Jan-Willem De Vries"},
                        Case{"VAN DER berg", "Van Der Berg"}, Case{"o'neil", "O'neil"},
                        Case{"\x82mile_\x84rnie", "\x90mile_\x8e" "rnie"}, Case{"", ""}}) {
    std::string t = c.in;
    capitaliseWords(t);
    EXPECT_EQ(t, c.out) << c.in;
  }
  std::string blanks = "   ", inner = " a b  ";
  trimTrailingBlanks(blanks);
  trimTrailingBlanks(inner);
  EXPECT_EQ(blanks, "");
  EXPECT_EQ(inner, " a b");

  Harness h;
  std::string first = "Jan   ", prefix = " ", surname = "Jansen  ";
  // The blank prefix adds no second space, and the first name is trimmed in the caller's own
  // string. With 1 the name is also drawn at the given place.
  EXPECT_EQ(joinFullName(h.ctx->screen(), 1, first, prefix, surname, 5, 10), "Jan Jansen");
  EXPECT_EQ(first, "Jan");
  EXPECT_EQ(h.row(5).substr(9, 10), "Jan Jansen");
  std::string p2 = "v.d.";
  EXPECT_EQ(joinFullName(h.ctx->screen(), 0, first, p2, surname, 0, 0), "Jan v.d. Jansen");
}

// The search may stand anywhere in the name. The name is compared with its padding, which is why
// "p 7 " with its final blank matches.
TEST(GroupSearch, MatchesPartOfTheNameInAnyCase) {
  struct Case {
    const char* search;
    const char* name;
    bool match;
  };
  for (const Case& c : {Case{"", "Groep 7   ", true}, Case{"8", "Groep 8   ", true},
                        Case{"groep", "Groep 7   ", true}, Case{"GROEP", "Groep 8   ", true},
                        Case{"8", "Groep 7   ", false}, Case{"p 7 ", "Groep 7   ", true}})
    EXPECT_EQ(groupMatches(c.search, c.name), c.match) << c.search << "|" << c.name;
}

TEST(GroupSearch, EmptyAnswerMeansAllGroupsWhereAllowed) {
  Harness h("key Enter\nexpect 15 15 \"        Alle groepen worden u voorgelegd.\"\nkey x\n");
  EXPECT_EQ(askGroupSearch(h.ctx->dev, 1, 3), "");
  // The x is still there to be read, so the notice that all groups will be shown does not wait for
  // a key.
  EXPECT_EQ(h.ctx->dev.readKey(), "x");
  // With 2 instead of 1 an empty answer is not accepted, and the question stays until a text is
  // typed.
  Harness again("key Enter\nkey Enter\ntype 8\nkey Enter\n");
  EXPECT_EQ(askGroupSearch(again.ctx->dev, 2, 0), "8");
}

TEST(GroupSearch, EndOfTheList) {
  Harness h("expect 17 30 met 8\nexpect 19 30 in de groepsnaam.\nkey x\n");
  showEndOfList(h.ctx->dev, "8", 1, 1);
  EXPECT_EQ(h.row(15).substr(29, 22), "Dit waren alle groepen");
}

TEST(GroupSearch, ALongSearchTextEndsWithTheFace) {
  // "met " and a search of 45 characters: what the face holds stands, the frame keeps none.
  const std::string search = "Abcdefghij Klmnopqrst Uvwxyzabcd Efghijklmn Op";
  for (int listKind : {1, 3}) {
    SCOPED_TRACE(listKind);
    Harness h("key x\n");
    showEndOfList(h.ctx->dev, search, listKind, 1);
    const std::string row = h.row(17);
    // Columns 30 to 72 hold 43 characters: "met " and the first 39 of the search.
    EXPECT_EQ(row.substr(29, 43), ("met " + search).substr(0, 43));
    EXPECT_EQ(row.substr(72), std::string(8, ' '));
  }
}

}  // namespace
}  // namespace tov
