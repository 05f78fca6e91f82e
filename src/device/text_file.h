// Reading a whole small text file (a script, a settings file) without trusting what stands at its
// name: a FIFO must not stall the program, a device must not feed it for ever, a folder must not
// read as an empty file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace tov::device {

enum class FileKinds {
  regularOnly,   // a settings file: anything but a regular file is refused without waiting
  regularOrPipe  // a script may also come through a pipe (process substitution, stdin)
};

// The bytes of the file, at most maxBytes of them; false with a one-line reason when the file is
// missing, unreadable, of a refused kind or longer than maxBytes.
bool readTextFile(const std::filesystem::path& file, std::size_t maxBytes, FileKinds kinds, std::string& text,
                  std::string& error);

}  // namespace tov::device
