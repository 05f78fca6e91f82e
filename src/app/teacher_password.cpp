#include "app/teacher_password.h"

#include <crypt.h>
#include <string.h>

#include <memory>
#include <random>

#include "text/text.h"
#include "ui/textops.h"

namespace tov {

namespace {

constexpr std::size_t kCountedCharacters = 20;
constexpr char kFactoryPassword[] = "4385QM";
// Its SHA-512 crypt, made once: the factory setting is no secret, and a start without a
// password of its own need not spend a hash on it.
constexpr char kFactoryHash[] =
    "$6$TovertalFactory0$61pEhE0MSqA6A4RwC5rfkSd8khr4Yik1s/2noVvo4FdmmhkIKhjEV.WBlx1ixJBJoSbIq."
    "2BMinRSC6w3q6Vf0";

// Blanks in the characters that count: no password at all.
bool blank(std::string_view utf8) {
  std::size_t i = 0;
  for (std::size_t n = 0; i < utf8.size() && n < kCountedCharacters; ++n)
    if (text::nextUtf8(utf8, i) != U' ') return false;
  return true;
}

// A fresh salt for SHA-512 crypt, which every C library's crypt has.
std::string saltSetting() {
  static constexpr char kSaltLetters[] = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::random_device random;
  std::string setting = "$6$";
  for (int i = 0; i < 16; ++i) setting += kSaltLetters[random() % (sizeof kSaltLetters - 1)];
  return setting;
}

// crypt_r of key with setting; empty when it fails. Its work space is wiped before it is freed.
std::string cryptOf(const Secret& key, const std::string& setting) {
  auto work = std::make_unique<crypt_data>();
  const char* result = ::crypt_r(key.c_str(), setting.c_str(), work.get());
  std::string hash = result && result[0] == '$' ? result : "";
  ::explicit_bzero(work.get(), sizeof(crypt_data));
  return hash;
}

}  // namespace

Secret& Secret::operator=(Secret&& other) noexcept {
  if (this != &other) {
    wipe();
    append(other.view());
    other.wipe();
  }
  return *this;
}

void Secret::append(std::string_view text) {
  for (char c : text) push(c);
}

void Secret::push(char c) {
  if (size_ + 1 < kCapacity) bytes_[size_++] = c;
}

void Secret::wipe() {
  ::explicit_bzero(bytes_.data(), bytes_.size());
  size_ = 0;
}

void wipeText(std::string& text) {
  text.resize(text.capacity());  // within its buffer: nothing is moved
  ::explicit_bzero(text.data(), text.size());
  text.clear();
}

TeacherPassword TeacherPassword::fromText(std::string_view utf8, const std::string& source) {
  TeacherPassword password;
  Secret key;
  std::size_t kept = 0;  // the length without trailing blanks
  for (std::size_t i = 0; i < utf8.size() && key.size() < kCountedCharacters;) {
    const int byte = text::cp437Byte(text::nextUtf8(utf8, i));
    if (byte <= 0) {
      password.problem_ = "the teacher password " + source +
                          " holds a character that no key can give (only those of code page 437 can be "
                          "typed); the teacher's part stays closed until it is changed";
      return password;
    }
    key.push(upperChar(static_cast<char>(byte)));
    if (byte != ' ') kept = key.size();
  }
  Secret trimmed(key.view().substr(0, kept));
  key.wipe();
  if (trimmed.empty()) {
    password.problem_ = "the teacher password " + source + " is empty";
    return password;
  }
  password.hash_ = cryptOf(trimmed, saltSetting());
  password.length_ = trimmed.size();
  password.problem_ = password.hash_.empty() ? "the teacher password cannot be kept (crypt failed)" : "";
  return password;
}

TeacherPassword TeacherPassword::factorySetting() {
  TeacherPassword password;
  password.hash_ = kFactoryHash;
  password.length_ = sizeof kFactoryPassword - 1;
  password.problem_ = "";
  return password;
}

bool TeacherPassword::matches(const Secret& typed) const {
  if (!usable() || typed.size() != length_ || typed.view().find('\0') != std::string_view::npos) return false;
  return cryptOf(typed, hash_) == hash_;
}

TeacherPassword teacherPasswordFrom(std::string_view commandLine, std::string_view setting,
                                    const std::string& settingSource) {
  if (!blank(commandLine)) return TeacherPassword::fromText(commandLine, "of the command line");
  if (!blank(setting)) return TeacherPassword::fromText(setting, settingSource);
  return TeacherPassword::factorySetting();
}

}  // namespace tov
