/*
 * Packs group, pupil and result records into fixed-length byte blocks and unpacks them again. Each
 * encode and decode pair must use the same offsets, since the bytes carry no field names or
 * lengths. Both directions go through the integer and text helpers at the top, so byte order and
 * blank filling are settled there. End records are ordinary records with the end mark in their
 * first field, so they encode like the others.
 */
#include "data/records.h"

#include <algorithm>

namespace tov {

void putInt16(std::span<std::uint8_t> record, std::size_t offset, std::int16_t value) {
  // -2 becomes 0xFFFE here and is stored as FE FF.
  const auto u = static_cast<std::uint16_t>(value);
  record[offset] = static_cast<std::uint8_t>(u & 0xFF);
  record[offset + 1] = static_cast<std::uint8_t>(u >> 8);
}

std::int16_t getInt16(std::span<const std::uint8_t> record, std::size_t offset) {
  // The bytes widen to int before the shift, so the high byte is not lost; FE FF gives 65534,
  // which the cast below turns back into -2.
  const auto u = static_cast<std::uint16_t>(record[offset] | (record[offset + 1] << 8));
  return static_cast<std::int16_t>(u);
}

void putText(std::span<std::uint8_t> record, std::size_t offset, std::size_t width, std::string_view text) {
  const std::size_t n = std::min(width, text.size());
  // Runs over the whole width, not just the text, so nothing older stays in the field: "ab" in
  // width 4 becomes "ab" and two blanks.
  for (std::size_t i = 0; i < width; ++i)
    record[offset + i] = i < n ? static_cast<std::uint8_t>(text[i]) : std::uint8_t{' '};
}

std::string getText(std::span<const std::uint8_t> record, std::size_t offset, std::size_t width) {
  return std::string(reinterpret_cast<const char*>(record.data() + offset), width);
}

std::string storedText(std::string_view text, std::size_t width) {
  // Cut before trimming, because the cut can expose a blank: "Anna Maria" at width 5 gives "Anna "
  // and then "Anna".
  std::string_view t = text.substr(0, width);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return std::string(t);
}

bool startsWithEndMark(std::span<const std::uint8_t> record) {
  return record.size() >= 2 && getInt16(record, 0) == kEndMark;
}

// ---- groups: number 0, name 2, menu 12, turn 37 (2 + 78 blanks), playing time 117 ----

GroupRecord::Bytes GroupRecord::encode() const {
  Bytes b{};
  putInt16(b, 0, groupNumber);
  putText(b, 2, kNameWidth, groupName);
  putText(b, 12, kMenuWidth, gameMenu);
  putInt16(b, 37, nextTurn);
  // Without this the 78 bytes would stay zero from the initialiser instead of blank.
  putText(b, 39, 78, "");
  putInt16(b, 117, playingTime);
  return b;
}

GroupRecord GroupRecord::decode(std::span<const std::uint8_t, kLength> b) {
  GroupRecord r;
  r.groupNumber = getInt16(b, 0);
  r.groupName = getText(b, 2, kNameWidth);
  r.gameMenu = getText(b, 12, kMenuWidth);
  r.nextTurn = getInt16(b, 37);
  r.playingTime = getInt16(b, 117);
  return r;
}

GroupRecord GroupRecord::emptyFileEnd() {
  GroupRecord r;
  r.groupNumber = kEndMark;
  r.groupName = "EINDEIND";
  return r;
}

GroupRecord GroupRecord::endBehind() const {
  // The menu, turn and playing time of this group stay in the end record; only number and name
  // change.
  GroupRecord r = *this;
  r.groupNumber = kEndMark;
  r.groupName = "EINDEIND";
  return r;
}

// ---- pupils: number 0, group 2, first name 4, prefix 16, surname 23, menu 43, time 68 ----

PupilRecord::Bytes PupilRecord::encode() const {
  // The fields adjoin without gaps: the menu takes bytes 43 to 67 and the playing time 68 and 69,
  // filling all 70.
  Bytes b{};
  putInt16(b, 0, pupilNumber);
  putInt16(b, 2, groupNumber);
  putText(b, 4, kFirstNameWidth, firstName);
  putText(b, 16, kPrefixWidth, surnamePrefix);
  putText(b, 23, kSurnameWidth, surname);
  putText(b, 43, kMenuWidth, ownGameMenu);
  putInt16(b, 68, playingTime);
  return b;
}

PupilRecord PupilRecord::decode(std::span<const std::uint8_t, kLength> b) {
  PupilRecord r;
  r.pupilNumber = getInt16(b, 0);
  r.groupNumber = getInt16(b, 2);
  r.firstName = getText(b, 4, kFirstNameWidth);
  r.surnamePrefix = getText(b, 16, kPrefixWidth);
  r.surname = getText(b, 23, kSurnameWidth);
  r.ownGameMenu = getText(b, 43, kMenuWidth);
  r.playingTime = getInt16(b, 68);
  return r;
}

PupilRecord PupilRecord::emptyFileEnd() {
  PupilRecord r;
  r.pupilNumber = kEndMark;
  r.surname = "LAATSTE";
  return r;
}

PupilRecord PupilRecord::endBehind() const {
  PupilRecord r = *this;
  r.pupilNumber = kEndMark;
  r.surname = "Laatste leerling";
  return r;
}

// ---- results: pupil 0, game 2, date code 4, score 6, level 8 ----

ResultRecord::Bytes ResultRecord::encode() const {
  Bytes b{};
  putInt16(b, 0, pupilNumber);
  putInt16(b, 2, gameNumber);
  putInt16(b, 4, dateCode);
  putInt16(b, 6, score);
  putInt16(b, 8, level);
  return b;
}

ResultRecord ResultRecord::decode(std::span<const std::uint8_t, kLength> b) {
  ResultRecord r;
  r.pupilNumber = getInt16(b, 0);
  r.gameNumber = getInt16(b, 2);
  r.dateCode = getInt16(b, 4);
  r.score = getInt16(b, 6);
  r.level = getInt16(b, 8);
  return r;
}

ResultRecord ResultRecord::emptyFileEnd() {
  ResultRecord r;
  r.pupilNumber = kEndMark;
  return r;
}

ResultRecord ResultRecord::endBehind() const {
  // Game, date code, score and level remain as copies of this result.
  ResultRecord r = *this;
  r.pupilNumber = kEndMark;
  return r;
}

}  // namespace tov
