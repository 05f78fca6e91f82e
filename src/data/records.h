// The records of the group, pupil and results files, coded field by field: 16-bit integers least
// significant byte first, texts in code page 437, left-aligned and blank-filled, cut to width.
// Text fields keep their full stored width (trailing blanks included); readers trim them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tov {

// Record numbers count from 1. Wider than the 16-bit fields: a results file may outgrow them.
using RecordNumber = std::int64_t;

// The first field of the record that closes every record file (bytes FF 7F).
inline constexpr std::int16_t kEndMark = 32767;
// Group and pupil numbers run from 1 to this; 32767 would read as the end mark.
inline constexpr std::int32_t kHighestRecordNumber = 32766;
// A game menu holds these letters (game n is the n-th), blank-filled; there is no game "s".
inline constexpr std::string_view kGameMenuLetters = "abcdefghijklmnopqrtuvwxyz";

void putInt16(std::span<std::uint8_t> record, std::size_t offset, std::int16_t value);
std::int16_t getInt16(std::span<const std::uint8_t> record, std::size_t offset);
// Left-aligned, blank-filled, cut to width.
void putText(std::span<std::uint8_t> record, std::size_t offset, std::size_t width, std::string_view text);
std::string getText(std::span<const std::uint8_t> record, std::size_t offset, std::size_t width);
// A text as a field of that width stores it and the screens show it: cut, trailing blanks off.
std::string storedText(std::string_view text, std::size_t width);

struct GroupRecord {
  static constexpr std::size_t kLength = 119;
  static constexpr const char* kFileName = "tovgroep.dat";
  static constexpr std::size_t kNameWidth = 10;
  static constexpr std::size_t kMenuWidth = 25;
  using Bytes = std::array<std::uint8_t, kLength>;

  std::int16_t groupNumber = 0;
  std::string groupName;
  std::string gameMenu;
  // The first two bytes of the 80-byte turn field: the pupil whose turn is next, or the end mark.
  // The other 78 bytes are always written as blanks.
  std::int16_t nextTurn = kEndMark;
  std::int16_t playingTime = 0;

  bool isEnd() const { return groupNumber == kEndMark; }
  std::int16_t number() const { return groupNumber; }
  Bytes encode() const;
  static GroupRecord decode(std::span<const std::uint8_t, kLength> bytes);
  // The end record given to an empty file.
  static GroupRecord emptyFileEnd();
  // The end record written behind this group when it is added.
  GroupRecord endBehind() const;
};

struct PupilRecord {
  static constexpr std::size_t kLength = 70;
  static constexpr const char* kFileName = "tovll.dat";
  static constexpr std::size_t kFirstNameWidth = 12;
  static constexpr std::size_t kPrefixWidth = 7;
  static constexpr std::size_t kSurnameWidth = 20;
  static constexpr std::size_t kMenuWidth = 25;
  using Bytes = std::array<std::uint8_t, kLength>;

  std::int16_t pupilNumber = 0;
  std::int16_t groupNumber = 0;
  std::string firstName;
  std::string surnamePrefix;
  std::string surname;
  std::string ownGameMenu;
  std::int16_t playingTime = 0;

  bool isEnd() const { return pupilNumber == kEndMark; }
  std::int16_t number() const { return pupilNumber; }
  Bytes encode() const;
  static PupilRecord decode(std::span<const std::uint8_t, kLength> bytes);
  static PupilRecord emptyFileEnd();
  PupilRecord endBehind() const;
};

struct ResultRecord {
  static constexpr std::size_t kLength = 10;
  static constexpr const char* kFileName = "tovres.dat";
  using Bytes = std::array<std::uint8_t, kLength>;

  std::int16_t pupilNumber = 0;
  std::int16_t gameNumber = 0;
  std::int16_t dateCode = 0;
  std::int16_t score = 0;
  std::int16_t level = 0;

  bool isEnd() const { return pupilNumber == kEndMark; }
  std::int16_t number() const { return pupilNumber; }
  Bytes encode() const;
  static ResultRecord decode(std::span<const std::uint8_t, kLength> bytes);
  static ResultRecord emptyFileEnd();
  ResultRecord endBehind() const;
};

// Whether the stored bytes of a record begin with the end mark.
bool startsWithEndMark(std::span<const std::uint8_t> record);

}  // namespace tov
