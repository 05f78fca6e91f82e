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
  // A script may also come through a pipe (process substitution, stdin, a FIFO) that a program
  // writes to; an empty one that no program holds open is refused, as nothing would come.
  regularOrPipe
};

// Why a file of that mode (st_mode) is not taken: "a FIFO, not a regular file", ...
std::string notRegularReason(unsigned mode);

// The bytes of the file, at most maxBytes of them; false with a one-line reason (without the
// file's name) when the file is missing, unreadable, of a refused kind or longer than maxBytes.
bool readTextFile(const std::filesystem::path& file, std::size_t maxBytes, FileKinds kinds, std::string& text,
                  std::string& error);

}  // namespace tov::device
