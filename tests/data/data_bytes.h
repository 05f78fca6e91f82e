// Record bytes built by hand for the data file tests, independent of the record coders, and
// a few functions to look at and seed the data files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tov::testing {

inline constexpr int kEnd = 32767;
inline constexpr const char* kAllGames = "abcdefghijklmnopqrtuvwxyz";

std::string le16(int value);
std::string field(std::string_view text, std::size_t width);

std::string groupBytes(int number, std::string_view name, std::string_view menu, int nextTurn, int time);
std::string pupilBytes(int number, int group, std::string_view first, std::string_view prefix,
                       std::string_view surname, std::string_view menu, int time);
std::string resultBytes(int pupil, int game, int date, int score, int level);

std::string fileBytes(const std::filesystem::path& path);
void putFile(const std::filesystem::path& path, const std::string& bytes);

// A file's records of `length` bytes, whole records only.
std::vector<std::string> splitRecords(const std::string& bytes, std::size_t length);
// The records a reader sees: from record 1 up to, not including, the end record.
std::vector<std::string> visibleRecords(const std::filesystem::path& path, std::size_t length);
bool hasEndRecord(const std::filesystem::path& path, std::size_t length);

}  // namespace tov::testing
