// Random-access files of fixed-length records in the data directory, the error values their
// operations give, and the replacement file that makes a change of many records at once atomic.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/records.h"

namespace tov {

enum class DataFault {
  none,
  cannotOpen,     // the file cannot be opened or created
  cannotRead,
  cannotWrite,    // read-only file or directory, full disk, missing permission
  numbersUsedUp,  // no group or pupil number is left below the end mark
  noSuchRecord,   // a record number outside the records of the file
  unusableDirectory,
};

struct DataStatus {
  DataFault fault = DataFault::none;
  std::string fileName;  // "tovll.dat"
  std::string detail;    // the system's own words, for logs and the check command

  bool ok() const { return fault == DataFault::none; }
  // One line for a notice on the screen, in Dutch.
  std::string notice() const;
  static DataStatus failure(DataFault fault, std::string fileName, std::string detail = {});
};

// Called before every write that reaches a data file (a record, a chunk of a replacement file,
// the rename that puts a replacement in place). Returning false makes that write fail as a full
// disk would, so interrupted changes can be exercised. Empty in the program.
using WriteHook = std::function<bool(std::string_view fileName)>;

// Called after each write a data file took (a record, a replacement put in place); it returns
// once the write is kept beyond the program, false when it could not be kept, which fails the
// write as a full disk would. Where the files live in a copy that the platform stores away itself
// (the browser's storage), the write is stored before the program goes on. Empty where the file
// system keeps what is written.
using KeptHook = std::function<bool()>;

// Taken with the writer's lock: a claim on the data held until it is dropped, or nothing when
// another program has it. For platforms whose programs do not see one another's file locks (the
// tabs of a browser); there the claim also brings the files up to date with what the last
// writer kept. Empty where the fcntl lock reaches every program.
using ClaimHook = std::function<std::shared_ptr<void>()>;

struct DataDirectory {
  explicit DataDirectory(std::filesystem::path d = ".", WriteHook before = {}, KeptHook after = {},
                         ClaimHook c = {})
      : dir(std::move(d)), beforeWrite(std::move(before)), afterWrite(std::move(after)),
        claim(std::move(c)) {}

  std::filesystem::path dir;
  WriteHook beforeWrite;
  KeptHook afterWrite;
  ClaimHook claim;
};

// One open record file. Reads go through a read-ahead buffer so that scans of large files stay
// cheap; writes go straight to the file.
class RawRecordFile {
 public:
  RawRecordFile() = default;
  ~RawRecordFile();
  RawRecordFile(const RawRecordFile&) = delete;
  RawRecordFile& operator=(const RawRecordFile&) = delete;
  RawRecordFile(RawRecordFile&& other) noexcept;
  RawRecordFile& operator=(RawRecordFile&& other) noexcept;

  // Opens, creating a missing file empty and for its owner only (0600). A file that may not be
  // written is opened for reading: its writes then fail with cannotWrite. A symbolic link at the
  // name is refused (cannotOpen).
  DataStatus open(const DataDirectory& where, std::string fileName, std::size_t recordLength);
  void close();
  bool isOpen() const { return fd_ >= 0; }
  bool writable() const { return writable_; }

  const std::string& fileName() const { return name_; }
  const std::filesystem::path& path() const { return path_; }
  const DataDirectory& where() const { return where_; }
  std::size_t recordLength() const { return recordLength_; }
  std::int64_t length() const { return length_; }
  RecordNumber wholeRecords() const;

  // Record n (from 1) into out (recordLength bytes); false when n is not a whole record of the
  // file or the read failed.
  bool read(RecordNumber n, std::span<std::uint8_t> out);
  // Bytes of the file from `from` on, short at its end; the count read.
  std::size_t readBytes(std::int64_t from, std::span<std::uint8_t> out);
  // Writes bytes at `offset` inside record n. n may lie at most one past the last whole record,
  // so the file grows by at most one record and never gets a hole.
  DataStatus write(RecordNumber n, std::span<const std::uint8_t> bytes, std::size_t offset = 0);

 private:
  int fd_ = -1;
  bool writable_ = false;
  std::int64_t length_ = 0;
  std::size_t recordLength_ = 0;
  std::string name_;
  std::filesystem::path path_;
  DataDirectory where_;
  std::vector<std::uint8_t> cache_;
  std::int64_t cacheStart_ = 0;
};

template <class R>
class RecordFile {
 public:
  DataStatus open(const DataDirectory& where) { return raw_.open(where, R::kFileName, R::kLength); }
  void close() { raw_.close(); }
  std::int64_t length() const { return raw_.length(); }
  RecordNumber wholeRecords() const { return raw_.wholeRecords(); }

  // Nothing when n is not a whole record of the file.
  std::optional<R> read(RecordNumber n) {
    typename R::Bytes bytes;
    if (!raw_.read(n, bytes)) return std::nullopt;
    return R::decode(bytes);
  }
  DataStatus write(RecordNumber n, const R& record) {
    const auto bytes = record.encode();
    return raw_.write(n, bytes);
  }
  RawRecordFile& raw() { return raw_; }

 private:
  RawRecordFile raw_;
};

// Where a scan from record 1 stopped.
struct RecordEnd {
  // The end record's number; when the file has none, one past its last whole record, which is
  // where the end record belongs.
  RecordNumber position = 1;
  bool found = false;
  // A record could not be read: the position is not where new records may go.
  bool readFailed = false;
};

// Reads records from 1 up to the end record, calling visit(number, record) for each before it.
// A file without an end record ends at its last whole record.
template <class R, class Visit>
RecordEnd scanRecords(RecordFile<R>& file, Visit&& visit) {
  const RecordNumber whole = file.wholeRecords();
  for (RecordNumber n = 1; n <= whole; ++n) {
    const std::optional<R> r = file.read(n);
    if (!r) return {n, false, true};
    if (r->isEnd()) return {n, true};
    visit(n, *r);
  }
  return {whole + 1, false};
}

template <class R>
RecordEnd findEnd(RecordFile<R>& file) {
  return scanRecords(file, [](RecordNumber, const R&) {});
}

// A new content for a data file, written beside it and renamed over it only when complete and
// on disk, so that a reader finds either the old or the new content. Until commit, dropping it
// removes the half-written copy.
class ReplacementFile {
 public:
  ReplacementFile() = default;
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // The replacement of `original`, which must be open and writable.
  DataStatus create(const RawRecordFile& original);
  DataStatus append(std::span<const std::uint8_t> bytes);
  // finish() then putInPlace().
  DataStatus commit();
  // The whole content on disk beside the original, not yet in its place.
  DataStatus finish();
  // Renames a finished replacement over the original and makes the rename last.
  DataStatus putInPlace();
  // A finished replacement stays beside the original when this object goes, for a change of
  // several files to put in place later (see combined_change.h).
  void keep() { kept_ = true; }

  static std::filesystem::path pathFor(const std::filesystem::path& original);

 private:
  DataStatus flush();
  void discard();

  int fd_ = -1;
  std::string name_;
  std::filesystem::path target_;
  std::filesystem::path temp_;
  DataDirectory where_;
  std::vector<std::uint8_t> buffer_;
  bool kept_ = false;
};

// Makes a rename or a new name in the directory last across a power cut.
void syncDirectoryOf(const std::filesystem::path& file);

}  // namespace tov
