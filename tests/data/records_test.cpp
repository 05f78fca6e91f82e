/*
 * Checks the fixed-length byte layout of group, pupil and result records by coding them and
 * comparing with bytes built by hand. Two small templates turn records into strings and back, so
 * the same comparisons serve all three types. Random bytes are also decoded and coded again, which
 * shows what a round trip keeps and what it rewrites. The end records are checked last, both for
 * an empty file and behind an existing record.
 */
#include "data/records.h"

#include <gtest/gtest.h>

#include <random>

#include "data/data_bytes.h"

namespace tov {
namespace {

using namespace testing;

template <class R>
std::string bytesOf(const R& r) {
  const auto b = r.encode();
  return std::string(b.begin(), b.end());
}

// The input may not be longer than R::Bytes, as the copy has no bound of its own. Shorter input
// leaves zeros at the end.
template <class R>
R decoded(const std::string& bytes) {
  typename R::Bytes b{};
  std::copy(bytes.begin(), bytes.end(), b.begin());
  return R::decode(b);
}

TEST(Records, FieldsSitAtTheirOffsetsLittleEndianAndBlankFilled) {
  GroupRecord g;
  g.groupNumber = 258;
  g.groupName = "Groep 8 Blauw";  // cut to 10
  g.gameMenu = "abc";
  g.nextTurn = 7;
  g.playingTime = 25;
  EXPECT_EQ(bytesOf(g), groupBytes(258, "Groep 8 Bl", "abc", 7, 25));
  // 258 is 0x0102, so the low byte 02 comes first.
  EXPECT_EQ(bytesOf(g).substr(0, 2), std::string("\x02\x01", 2));

  PupilRecord p;
  p.pupilNumber = 3;
  p.groupNumber = -2;
  p.firstName = "Jan";
  p.surnamePrefix = "v.d.";
  p.surname = "Abcdefghijklmnopqrstuvwxy";  // 25 characters, stored as 20
  p.ownGameMenu = "";
  p.playingTime = 99;
  EXPECT_EQ(bytesOf(p), pupilBytes(3, -2, "Jan", "v.d.", "Abcdefghijklmnopqrst", "", 99));
  EXPECT_EQ(bytesOf(p).substr(2, 2), std::string("\xFE\xFF", 2));

  ResultRecord r{4, 25, 30403, 1234, 8};
  EXPECT_EQ(bytesOf(r), resultBytes(4, 25, 30403, 1234, 8));
  // 30403 is 0x76C3, stored as C3 76 at offset 4, behind two numbers of two bytes each.
  EXPECT_EQ(bytesOf(r).substr(4, 2), std::string("\xC3\x76", 2));
}

TEST(Records, CodePage437TextsAreStoredByteForByte) {
  PupilRecord p;
  p.firstName = "Ren\x82";  // é in code page 437
  p.surname = "M\x81ller";   // ü
  const auto back = decoded<PupilRecord>(bytesOf(p));
  EXPECT_EQ(back.firstName, field("Ren\x82", 12));
  EXPECT_EQ(back.surname, field("M\x81ller", 20));
}

TEST(Records, AnyBytesDecodeAndCodeBackUnchanged) {
  // Pupil and result records carry every byte in a field; a group's turn field is written with
  // blanks behind its number whatever stood there.
  std::mt19937 rng(7);
  // Draws int because the standard does not allow char types for this distribution; the values are
  // cast afterwards.
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 200; ++round) {
    std::string p(PupilRecord::kLength, '\0'), r(ResultRecord::kLength, '\0'), g(GroupRecord::kLength, '\0');
    for (char& c : p) c = static_cast<char>(byte(rng));
    for (char& c : r) c = static_cast<char>(byte(rng));
    for (char& c : g) c = static_cast<char>(byte(rng));
    EXPECT_EQ(bytesOf(decoded<PupilRecord>(p)), p);
    EXPECT_EQ(bytesOf(decoded<ResultRecord>(r)), r);
    std::string expected = g;
    // Bytes 39 to 116 come back as blanks whatever was read, so a group record is the one type
    // that does not round-trip exactly.
    expected.replace(39, 78, std::string(78, ' '));
    EXPECT_EQ(bytesOf(decoded<GroupRecord>(g)), expected);
  }
}

TEST(Records, EndRecordsCarryTheirTexts) {
  EXPECT_EQ(bytesOf(GroupRecord::emptyFileEnd()), groupBytes(kEnd, "EINDEIND", "", kEnd, 0));
  EXPECT_EQ(bytesOf(PupilRecord::emptyFileEnd()), pupilBytes(kEnd, 0, "", "", "LAATSTE", "", 0));
  EXPECT_EQ(bytesOf(ResultRecord::emptyFileEnd()), resultBytes(kEnd, 0, 0, 0, 0));

  const auto g = decoded<GroupRecord>(groupBytes(5, "Groep 5a", kAllGames, kEnd, 25));
  // The end record takes over the menu and playing time of the record before it, while the numbers
  // and the name are replaced.
  EXPECT_EQ(bytesOf(g.endBehind()), groupBytes(kEnd, "EINDEIND", kAllGames, kEnd, 25));
  const auto p = decoded<PupilRecord>(pupilBytes(9, 5, "Jan", "", "De Vries", "", 25));
  EXPECT_EQ(bytesOf(p.endBehind()), pupilBytes(kEnd, 5, "Jan", "", "Laatste leerling", "", 25));
  EXPECT_TRUE(g.endBehind().isEnd());
  EXPECT_FALSE(g.isEnd());
}

}  // namespace
}  // namespace tov
