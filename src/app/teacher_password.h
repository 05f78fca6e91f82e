// The teacher password in memory. The text it is given as (command line, environment, settings
// file) is held in one buffer of its own and wiped once it has been read; what stays for the
// run is a salted hash of it, against which each try is checked, and its length, which the
// prompt needs. Nothing of it is left in memory that a core dump could show.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tov {

// Text that must not outlive its use: one buffer inside the object, never reallocated, wiped
// when the object goes or is moved from. What does not fit is dropped; of a password only the
// first 20 characters count.
class Secret {
 public:
  static constexpr std::size_t kCapacity = 256;

  Secret() = default;
  // A password is given as text.
  Secret(std::string_view text) { append(text); }
  Secret(const std::string& text) : Secret(std::string_view(text)) {}
  Secret(const char* text) : Secret(std::string_view(text)) {}
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;
  Secret(Secret&& other) noexcept { *this = std::move(other); }
  Secret& operator=(Secret&& other) noexcept;
  ~Secret() { wipe(); }

  void append(std::string_view text);
  void push(char c);
  std::string_view view() const { return {bytes_.data(), size_}; }
  const char* c_str() const { return bytes_.data(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void wipe();

 private:
  std::array<char, kCapacity> bytes_{};  // always ends in a NUL after size_ bytes
  std::size_t size_ = 0;
};

// Overwrites the bytes of a string that held a secret before it is freed.
void wipeText(std::string& text);

class TeacherPassword {
 public:
  // No password: the teacher's part stays closed.
  TeacherPassword() = default;
  // Of UTF-8 text: its first 20 characters, upper-cased as the keyboard gives them, trailing
  // blanks left off. Not usable when one of them has no code page 437 form, as no key gives it.
  static TeacherPassword fromText(std::string_view utf8, const std::string& source);
  // The factory setting 4385QM.
  static TeacherPassword factorySetting();

  bool usable() const { return !hash_.empty(); }
  // Why it is not, in one English line.
  const std::string& problem() const { return problem_; }
  std::size_t length() const { return length_; }
  // typed: the keys of a try, code page 437 in upper case.
  bool matches(const Secret& typed) const;

 private:
  std::string hash_;
  std::size_t length_ = 0;
  std::string problem_ = "no teacher password is set";
};

// The password of the command line, else the installed one (setting, from source), else the
// factory setting 4385QM; a blank one counts as none. An installed password that cannot be
// typed is not replaced by the factory setting: the teacher's part stays closed.
TeacherPassword teacherPasswordFrom(std::string_view commandLine, std::string_view setting,
                                    const std::string& settingSource);

}  // namespace tov
