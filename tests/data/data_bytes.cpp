/*
 * Builds data file records byte by byte and reads such files back as raw strings. Numbers and
 * padded text are joined into records of fixed length, and a file is later cut at that same
 * length. Readers stop at the first record whose number is kEnd.
 */
#include "data/data_bytes.h"

#include <fstream>
#include <iterator>

namespace tov::testing {

// Low byte first: 32767 becomes FF 7F. Negative values wrap modulo 65536, so -1 becomes FF FF.
std::string le16(int value) {
  const auto u = static_cast<std::uint16_t>(value);
  return std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}

// Longer text is cut and shorter text is filled with spaces. NUL bytes inside the text are kept.
std::string field(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

// 2 + 10 + 25 + 2 + 78 + 2 = 119 bytes.
std::string groupBytes(int number, std::string_view name, std::string_view menu, int nextTurn, int time) {
  return le16(number) + field(name, 10) + field(menu, 25) + le16(nextTurn) + std::string(78, ' ') + le16(time);
}

// 2 + 2 + 12 + 7 + 20 + 25 + 2 = 70 bytes.
std::string pupilBytes(int number, int group, std::string_view first, std::string_view prefix,
                       std::string_view surname, std::string_view menu, int time) {
  return le16(number) + le16(group) + field(first, 12) + field(prefix, 7) + field(surname, 20) +
         field(menu, 25) + le16(time);
}

std::string resultBytes(int pupil, int game, int date, int score, int level) {
  return le16(pupil) + le16(game) + le16(date) + le16(score) + le16(level);
}

// A file that cannot be opened gives an empty string, just like an empty file.
std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void putFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::string> splitRecords(const std::string& bytes, std::size_t length) {
  std::vector<std::string> records;
  // The length must be above zero, or the loop would not advance.
  for (std::size_t at = 0; at + length <= bytes.size(); at += length) records.push_back(bytes.substr(at, length));
  return records;
}

namespace {
// Only the number counts; the other fields of an end record may hold anything.
bool isEnd(const std::string& record) { return record.compare(0, 2, le16(kEnd)) == 0; }
}  // namespace

// Without an end record, all whole records are returned.
std::vector<std::string> visibleRecords(const std::filesystem::path& path, std::size_t length) {
  std::vector<std::string> seen;
  for (const auto& r : splitRecords(fileBytes(path), length)) {
    if (isEnd(r)) break;
    seen.push_back(r);
  }
  return seen;
}

bool hasEndRecord(const std::filesystem::path& path, std::size_t length) {
  for (const auto& r : splitRecords(fileBytes(path), length))
    if (isEnd(r)) return true;
  return false;
}

}  // namespace tov::testing
